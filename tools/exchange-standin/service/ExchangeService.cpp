/*
 * Builds the service: it generates the catalogue, then registers its routes with the HTTP server.
 * Open routes go straight to a handler or a fixed reply; the others are bound to authorise, which
 * checks the token and then calls the operation from the table. answer and refuse shape JSON
 * replies, and a refusal carries its reason as detail. Files are served by name alone, and
 * getFileAddress makes the links that lead back to that route.
 */
#include "exchange-standin/service/ExchangeService.h"

namespace standin
{
// Members are initialised in the order of their declaration, so the catalogue is complete before
// the server exists, and routes are added once both are there.
ExchangeService::ExchangeService (const CatalogueContent& content, int port)
    : catalogue (generateCatalogue (content)),
      server (port)
{
    addOpenRoutes();
    addAuthorisedRoutes();
}

Reply ExchangeService::answer (const Json& body, int status)
{
    return { status, body.dump() };
}

Reply ExchangeService::refuse (int status, const std::string& detail)
{
    return answer ({ { "detail", detail } }, status);
}

std::string ExchangeService::getFileAddress (const std::string& file) const
{
    // An empty name gives an empty address, so a user without a picture gets no link that would
    // end in 404.
    return file.empty() ? "" : getAddress() + "/files/" + file;
}

void ExchangeService::addOpenRoutes()
{
    const auto getFile = [this] (const Request& request)
    {
        const auto path = request.getPath();
        // The name is whatever follows the last slash: /files/abc looks up abc.
        const auto found = catalogue.files.find (path.substr (path.rfind ('/') + 1));
        return found != catalogue.files.end() ? Reply::file (found->second) : refuse (404, "No such file");
    };

    const Json changelog { { "lastUpdateSummary", "A lighter load on the processor." },
                           { "content", "Traced models take less processor time.\nThe browsers open faster." } };

    server.route ("POST", "/account/sign_in", std::bind_front (&ExchangeService::signIn, this));
    server.route ("POST", "/account/renew", std::bind_front (&ExchangeService::renew, this));
    server.route ("POST", "/chat", std::bind_front (&ExchangeService::chat, this));
    server.route ("GET", "/files/", getFile);
    // This reply and the two below are built once, at registration, and not anew for each request.
    server.route ("GET", "/pages/",
                  Reply { 200, "<p>This stands in for a page of the maker's site.</p>", "text/html" });
    server.route ("GET", "/updates/version", answer ({ { "version", "3.2.0" } }));
    server.route ("GET", "/updates/changelog", answer (changelog));
}

void ExchangeService::addAuthorisedRoutes()
{
    using enum Access;
    using Self = ExchangeService;

    // A path that ends in a slash has more text behind it, which authorise passes on as the
    // segment. Where two verbs share an operation, as for upload, download and bookmark, the
    // operation reads the verb from the request to tell them apart. Guests can search with a
    // session, but uploading to the same path needs a user name.
    const std::tuple<const char*, const char*, Access, Operation> routes[] = {
        { "POST", "/v1/login", accountToken, &Self::login },
        { "POST", "/v1/login_v2", accountToken, &Self::loginV2 },
        { "POST", "/v1/register", accountToken, &Self::registerUser },

        { "GET", "/v1/presets", session, &Self::search },
        { "POST", "/v1/presets", namedUser, &Self::upload },
        { "PUT", "/v1/presets", namedUser, &Self::upload },
        { "DELETE", "/v1/presets/", namedUser, &Self::deleteItem },
        { "POST", "/v1/presets/multiple_with_discover", namedUser, &Self::discover },
        { "POST", "/v1/presets/folders_one_shot", namedUser, &Self::uploadFolder },
        { "GET", "/v1/actions/download/", namedUser, &Self::download },
        { "POST", "/v1/actions/download/", namedUser, &Self::download },
        { "POST", "/v1/actions/bookmark/", namedUser, &Self::bookmark },
        { "DELETE", "/v1/actions/bookmark/", namedUser, &Self::bookmark },

        { "GET", "/v1/user_info", namedUser, &Self::getUserInfo },
        { "POST", "/v1/user_info", namedUser, &Self::updateProfile },
        { "GET", "/v1/search_user", namedUser, &Self::searchUsers },
        { "POST", "/v1/user_actions/follow/", namedUser, &Self::follow },
        { "DELETE", "/v1/user_actions/follow/", namedUser, &Self::follow },
        { "GET", "/v1/user_following/followers/", namedUser, &Self::getFollowers },
        { "GET", "/v1/user_following/followees/", namedUser, &Self::getFollowees },
        { "POST", "/v1/users/enable_monetization", namedUser, &Self::enableMonetisation },

        { "POST", "/v1/magic_link", session, &Self::getMagicLink },
        { "GET", "/v1/eula", session, &Self::getDocument },
        { "GET", "/v1/usage_reports/popular", session, &Self::getPacks },
        { "GET", "/v1/downloadable_packs", session, &Self::getPacks },
        { "POST", "/v1/downloadable_packs/download/", session, &Self::downloadPack },
        { "GET", "/v1/user_announcements", session, &Self::getAnnouncements },
        { "POST", "/v1/user_announcements/seen", session, &Self::markSeen },
        { "GET", "/v1/product_data_broadcast", session, &Self::getProductData },
        { "POST", "/v1/user_config_sync", session, &Self::syncConfig },
        { "POST", "/v1/usage_reports/extended_report", session, &Self::reportUsage },
    };

    // The bound call holds its own copies of the row's values, so it may outlive this local table;
    // the placeholder takes the incoming request.
    for (const auto& [verb, path, access, operation] : routes)
        server.route (verb, path, std::bind (&Self::authorise, this, std::placeholders::_1, access, path, operation));
}
} // namespace standin
