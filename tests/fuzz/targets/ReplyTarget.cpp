#include "fuzz/targets/Target.h"

#include "exchange-standin/service/ExchangeService.h"
#include "halden/juce_ext/Conversions.h"
#include "korvex/exchange/ProductEndpoints.h"
#include "lumen/account/ServiceAccountProvider.h"
#include "lumen/client/LumenClient.h"
#include "support/ScratchHome.h"

#include <sstream>

namespace fuzz
{
namespace
{
using Halden::juce_ext::HttpRequest;

constexpr auto identity = "mara_vale@example.com";
constexpr auto userName = "mara_vale";

LumenEndpoints makeEndpoints (const std::string& address)
{
    auto endpoints = makeProductEndpoints();
    endpoints.baseAddress = address;
    return endpoints;
}

/** The input is a line with the name of an operation, a status and perhaps a token, and then the body that the
    service answers with. The seeds are the answers of the stand-in service.
*/
class ReplyTarget final : public Target
{
public:
    ReplyTarget()
    {
        const auto endpoints = makeEndpoints (service.getAddress());
        ServiceAccountProvider account (endpoints, Halden::juce_ext::toJuceFile (scratch / "account"));
        const LumenClient direct (endpoints);

        account.signIn (identity, "secret");
        accountToken = account.getAccountToken();

        LumenLoginResponse login;
        direct.loginV2 (accountToken, login);
        sessionToken = login.token;
        openSessions();

        LumenPageResponse found;
        direct.searchPresets (query, found, false);
        item.itemId = found.page.items.getFirst().id;
    }

    ~ReplyTarget() override
    {
        LumenSession::getAccountSession().clear();
        LumenSession::getUserSession().clear();
    }

    Inputs makeSeeds() override
    {
        Inputs seeds;

        for (const auto& [name, operation] : operations)
        {
            exchange (operation, { 500 });
            const auto answer = forwardToService (server.getRequests().at (0));
            seeds.push_back (name + " " + std::to_string (answer.statusCode) + " "
                             + answer.headers["authorization"].fromFirstOccurrenceOf (" ", false, false).toStdString()
                             + "\n" + answer.body);
        }

        return seeds;
    }

    bool run (const std::string& input) override
    {
        const auto lineEnd = input.find ('\n');
        std::string name, token;
        standin::Reply reply { 0, input.substr (lineEnd + 1) };
        std::istringstream (input.substr (0, lineEnd)) >> name >> reply.status >> token;
        reply.headers = { { "Authorization", "Bearer " + token } };

        const auto operation = operations.find (name);
        return operation != operations.end() && reply.status >= 200 && reply.status < 600
               && exchange (operation->second, reply).isEmpty();
    }

private:
    using Operation = std::function<juce::String()>;

    template <typename Response, typename... Parameters, typename... Arguments>
    Operation call (juce::String (LumenClient::*operation) (Parameters...) const, Arguments... arguments)
    {
        return [=, this]
        {
            Response response {};
            return (client.*operation) (arguments..., response);
        };
    }

    juce::String logIn() const
    {
        LumenLoginResponse response;
        const auto error = client.loginV2 (accountToken, response);

        LumenClient::isTokenValid (response.token);
        LumenSession::getUserSession().storeToken (response.token, identity, response.loginUserName);
        LumenSession::getUserSession().getState().isLoggedIn();
        return error;
    }

    juce::String search() const
    {
        LumenPageResponse response;
        return client.searchPresets (query, response, false);
    }

    juce::String download() const
    {
        LumenDownloadResponse response;
        return client.requestPresetDownloads (item, response);
    }

    static std::vector<ConfigNamespaceCache> makeNamespaces()
    {
        ConfigNamespaceCache favourites ("favourites", userName);
        favourites.setItem ("key", { 1, "two" }, 1'700'000'000'000);
        return { favourites };
    }

    void openSessions() const
    {
        LumenSession::getAccountSession().storeToken (sessionToken, identity, userName);
        LumenSession::getUserSession().storeToken (sessionToken, identity, userName);
    }

    juce::String exchange (const Operation& operation, const standin::Reply& reply)
    {
        openSessions();
        server.clearRequests();
        server.route ("", "/", reply);

        const auto error = operation();
        server.removeLastRoute();

        require (juce::CharPointer_UTF8::isValidString (error.toRawUTF8(), (int) error.getNumBytesAsUTF8()),
                 "an error text is UTF-8");
        return error;
    }

    Halden::juce_ext::HttpResponse forwardToService (const standin::Request& request) const
    {
        const auto address = service.getAddress() + request.target;
        auto copy = request.body.empty() ? HttpRequest::get (address) : HttpRequest::post (address, request.body);
        copy.verb = request.verb;
        copy.headers = "Authorization: " + request.getHeader ("authorization") + "\r\n";
        return copy.send();
    }

    const support::ScratchFolder scratch;
    standin::ExchangeService service;
    standin::HttpServer server;
    const LumenClient client { makeEndpoints (server.getAddress()) };
    const LumenSearchQuery query { .pageSize = 3 };
    juce::String accountToken, sessionToken;
    LumenDownloadRequest item;

    const std::map<std::string, Operation> operations {
        { "login", [this] { return logIn(); } },
        { "search", [this] { return search(); } },
        { "download", [this] { return download(); } },
        { "discover", call<DiscoverResponse> (&LumenClient::getDiscover, juce::Array<LumenSearchQuery> (query)) },
        { "user", call<LumenUserInfoResponse> (&LumenClient::getUserInfo) },
        { "users", call<LumenUserSearchResponse> (&LumenClient::searchUsers, "a") },
        { "followers", call<LumenUserListResponse> (&LumenClient::getFollowers, userName) },
        { "link", call<LumenMagicLinkResponse> (&LumenClient::requestMagicLink) },
        { "terms", call<LumenDocument> (&LumenClient::getEula, "ce_faq") },
        { "popular", call<LumenJsonResponse> (&LumenClient::getPopularPacks) },
        { "packs", call<LumenDownloadablePacksResponse> (&LumenClient::getDownloadablePacks) },
        { "broadcast", call<LumenCachedDataResponse> (&LumenClient::getProductDataBroadcast, "assistant") },
        { "announcements", call<LumenAnnouncementsResponse> (&LumenClient::getAnnouncements) },
        { "sync", call<LumenConfigSyncResponse> (&LumenClient::postConfigSync, makeNamespaces()) },
    };
};
} // namespace

std::unique_ptr<Target> createReplyTarget()
{
    return std::make_unique<ReplyTarget>();
}
} // namespace fuzz
