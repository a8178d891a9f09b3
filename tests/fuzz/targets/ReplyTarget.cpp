#include "fuzz/targets/Target.h"

#include "halden/core/Json.h"
#include "halden/juce_ext/Conversions.h"
#include "korvex/exchange/ProductEndpoints.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/settings/PluginVersionChecker.h"
#include "lumen/ExchangeFixture.h"
#include "lumen/storage/ProfileImageCache.h"
#include "support/views/Children.h"
#include "ui/assistant/ChatbotComponent.h"

#include <sstream>

namespace fuzz
{
namespace
{
using Halden::juce_ext::HttpRequest;
using Operation = std::function<juce::String()>;

constexpr auto identity = exchange_test::mara;
// The hand-written register seed repeats this name in its body.
constexpr auto userName = "mara_vale";

/** The assistant's suggestions name these as installed. */
struct Packs : LumenPluginInterface::PluginProcessorInterface
{
    // Each pack with a name counts as installed, whatever the profile; a suggestion without a pack
    // name does not.
    bool hasProfileInPack (const std::string& pack, const std::string&) override { return ! pack.empty(); }
    void loadProfileFromPack (const std::string&, const std::string&, bool) override {}
};

std::string encodePicture (juce::ImageFileFormat&& format)
{
    juce::Image picture (juce::Image::ARGB, 12, 7, true);
    // One coloured pixel on a clear picture, so that the encoded data is not uniform.
    picture.setPixelAt (3, 4, juce::Colours::orange);

    juce::MemoryOutputStream stream;
    format.writeImageToStream (picture, stream);
    return { static_cast<const char*> (stream.getData()), stream.getDataSize() };
}

/** Points the product's service address at the server. */
LumenEndpoints pointAt (const standin::HttpServer& server)
{
    // create() also makes missing parent folders, which writing the text needs. The address must
    // be in the file before the endpoints are made.
    getServiceUrlFile().create();
    getServiceUrlFile().replaceWithText (server.getAddress());
    return makeProductEndpoints();
}

/** The input is a line with the name of an operation, a status and perhaps a token, and then the body that the
    service answers with. Every request of the operation gets that answer. The operations are those of the exchange
    client and of the code that reads what it delivers, the account's sign-in, the version check and the assistant.
    The seeds are the answers of the stand-in service, which is behind every other request.
*/
class ReplyTarget final : public Target
{
public:
    // The steps build on each other: the route must stand before the first request, the account
    // token needs the sign-in, the session token needs the account token, and the sessions are
    // opened before the manager is built and the first search is sent.
    ReplyTarget()
    {
        server.route ("", "/", [this] (const standin::Request& request) { return forwardToService (request); });

        accountProvider = std::make_shared<ServiceAccountProvider> (
            endpoints, Halden::juce_ext::toJuceFile (scratch / "manager-account"));
        accountProvider->signIn (identity, "secret");
        accountToken = accountProvider->getAccountToken();

        LumenLoginResponse login;
        client.loginV2 (accountToken, login);
        sessionToken = login.token;
        openSessions();

        auto plugin = std::make_unique<exchange_test::BarePlugin>();
        plugin->endpoints = endpoints;
        plugin->provider = accountProvider;
        manager = std::make_unique<LumenManager> (std::move (plugin));
        // The log is attached to the manager's login context, so it must be gone before the
        // manager is.
        messages.emplace (*manager->autoLoginManager);

        LumenPageResponse found;
        client.searchPresets (query, found, false);
        // If the search finds nothing, getFirst() gives a default item, and the download operation
        // then asks with that item's id.
        item.itemId = found.page.items.getFirst().id;
    }

    // The log goes before the manager that it listens to. The sessions and the address file are
    // not members and would outlast this object, so they are cleared by hand.
    ~ReplyTarget() override
    {
        messages.reset();
        manager.reset();
        exchange_test::clearSessions();
        getServiceUrlFile().deleteFile();
    }

    Inputs makeSeeds() override
    {
        Inputs seeds;

        // The map is sorted, so the operations run in the order of their names, not in the order
        // in which they are written below.
        for (const auto& [name, operation] : operations)
        {
            // Without this, an operation that sends no request would be given the last answer of
            // the operation before it.
            forgetAnswers();
            exchange (operation);

            // The last answer is the one that the operation asked for; any before it belong to a login.
            const auto answer = getLastAnswer();

            // An answer that the stand-in refused, for an item that it does not have, may do as a success.
            for (const auto status : { answer ? answer->status : 0, 200 })
                if (auto seed = makeInput (name, status, answer ? answer->token : "", answer ? answer->body : "");
                    answer && run (seed))
                {
                    // A seed is kept only if run() accepts it. The recorded status is tried first
                    // and 200 second: a 404 for an unknown item fails as it is, and the same body
                    // is then offered as a success. An operation without a recorded answer gives
                    // no seed here.
                    seeds.push_back (std::move (seed));
                    break;
                }
        }

        const auto update = nlohmann::json { { "version", "3.2.0 2026.01" },
                                             { "lastUpdateSummary", "Quicker" },
                                             { "content", "# 3.2.0\n- Quicker" } };
        // This seed and those after it are written by hand and are added without a trial run.
        seeds.push_back (makeInput ("update", 200, "", update.dump()));
        seeds.push_back (makeInput ("register", 201, sessionToken.toStdString(), R"({"username":"mara_vale"})"));

        for (auto&& format : { encodePicture (juce::PNGImageFormat()), encodePicture (juce::JPEGImageFormat()) })
            seeds.push_back (makeInput ("picture", 200, "", format));

        return seeds;
    }

    // For "search 200 abc", a line break and "{}", the search operation runs and gets status 200,
    // the header "Bearer abc" and the body "{}". The result is true if the operation reports no
    // error.
    bool run (const std::string& input) override
    {
        const auto lineEnd = input.find ('\n');
        std::string name, token;
        // The status starts at 0, so a line without a number is refused below. Without a line
        // break the whole input is the line and the body is empty.
        standin::Reply reply { 0, lineEnd == std::string::npos ? std::string() : input.substr (lineEnd + 1) };
        std::istringstream (input.substr (0, lineEnd)) >> name >> reply.status >> token;
        reply.headers = { { "Authorization", "Bearer " + token } };

        const auto operation = operations.find (name);

        // Statuses below 200 are interim in HTTP and do not end a request, so the client would go
        // on waiting. A number too big for an int is read as the largest int and refused here as
        // well.
        if (operation == operations.end() || reply.status < 200 || reply.status >= 600)
            return false;

        forgetAnswers();
        // This route lies over the base route until it is removed. An operation that adds a route
        // of its own must remove it before it returns, or the removal below would take the wrong
        // one.
        server.route ("", "/", reply);
        const auto error = exchange (operation->second);
        server.removeLastRoute();
        return error.isEmpty();
    }

private:
    // One recorded answer, in the form in which it was passed on, with the addresses already
    // replaced.
    struct Answer
    {
        int status;
        std::string token, body;
    };

    void forgetAnswers()
    {
        const std::scoped_lock lock (answersMutex);
        answers.clear();
    }

    // Gives back a copy, so the caller can go on using it after run() has emptied the list.
    std::optional<Answer> getLastAnswer()
    {
        const std::scoped_lock lock (answersMutex);
        return answers.empty() ? std::nullopt : std::optional (answers.back());
    }

    static std::string makeInput (const std::string& name, int status, const std::string& token,
                                  const std::string& body)
    {
        // The counterpart of the parsing in run(). An empty token leaves a space at the end of the
        // line, which does no harm, but a token with a space in it would be cut there.
        return name + " " + std::to_string (status) + " " + token + "\n" + body;
    }

    // Wraps a client method whose last parameter receives the response. Only the response type is
    // named by the caller: call<LumenUserSearchResponse> (&LumenClient::searchUsers, "a") becomes
    // client.searchUsers ("a", response).
    template <typename Response, typename... Parameters, typename... Arguments>
    Operation call (juce::String (LumenClient::*operation) (Parameters...) const, Arguments... arguments)
    {
        // The arguments are captured by value, since the operation runs many times, long after
        // this call has returned. The response is made inside, so nothing is carried over from an
        // earlier run.
        return [=, this]
        {
            Response response {};
            return (client.*operation) (arguments..., response);
        };
    }

    // The same for methods whose last parameter is the status code. The code itself is dropped,
    // and the error text alone decides the outcome.
    template <typename... Parameters, typename... Arguments>
    Operation callForStatus (juce::String (LumenClient::*operation) (Parameters...) const, Arguments... arguments)
    {
        return [=, this]
        {
            int statusCode = 0;
            return (client.*operation) (arguments..., statusCode);
        };
    }

    juce::String logIn() const
    {
        LumenLoginResponse response;
        const auto error = client.loginV2 (accountToken, response);

        // The token comes from the input, so it is checked, stored and judged even when the login
        // reports an error. The session keeps it until the next exchange() opens the sessions
        // again.
        LumenClient::isTokenValid (response.token);
        LumenSession::getUserSession().storeToken (response.token, identity, response.loginUserName);
        LumenSession::getUserSession().getState().isLoggedIn();
        return error;
    }

    juce::String logInFirst() const
    {
        LumenLoginResponse response;
        return client.login (accountToken, response);
    }

    juce::String registerUser() const
    {
        LumenLoginResponse response;
        return client.registerUser ({ accountToken, userName }, response);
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

    static LumenClient::PostPresetRequest makeUpload()
    {
        LumenClient::PostPresetRequest upload;
        upload.entityType = "signal_chain";
        upload.name = "Warm";
        upload.fileName = "Warm.kxpreset";
        upload.fileData = juce::MemoryBlock ("{}", 2);
        return upload;
    }

    static LumenFolderUploadRequest makeFolderUpload() { return { .name = "Folder", .parts = { makeUpload() } }; }

    juce::String signIn() const
    {
        // A provider of its own with its own file, so the shared one keeps the account that the
        // constructor signed in.
        ServiceAccountProvider account (endpoints, Halden::juce_ext::toJuceFile (scratch / "account"));
        const auto error = account.signIn (identity, "secret");
        // The token is asked for after a failed sign-in too, but it is renewed only after a
        // successful one.
        account.getAccountToken();
        return error.isNotEmpty() ? error : account.renewToken (true);
    }

    juce::String sync() const
    {
        ConfigNamespaceCache favourites ("favourites", userName);
        // One local item, so that merging the answer has something to meet.
        favourites.setItem ("key", { 1, "two" }, 1'700'000'000'000);

        LumenConfigSyncResponse response;
        const auto error = client.postConfigSync ({ favourites }, response);

        // The namespaces that the answer holds are merged even if there was an error, and then
        // written out as JSON; that result is not needed.
        for (const auto& result : response.namespaces)
            favourites.mergeFrom (result);

        favourites.itemsToJson();
        return error;
    }

    /** The periodic checks of the login context end in a broadcast, and leave their result with it. */
    void check (const std::function<void (AutoLoginManager&)>& request, const char* message)
    {
        // A broadcast of an earlier check would end this one early.
        support::pumpPendingMessages();
        messages->messages.clear();

        // The request returns before its answer is there. The log was emptied just before, so the
        // message found next was sent after the request.
        request (*manager->autoLoginManager);
        require (messages->receive (message), "a check ends");
    }

    juce::String checkAnnouncements()
    {
        auto& login = *manager->autoLoginManager;
        // The check gives no error text, so an answer of any status counts as accepted once the
        // broadcast arrives.
        check ([] (AutoLoginManager& context) { context.requestNotificationCheck (true); },
               LumenMessages::notificationsUpdated);
        login.getUnseenCount();

        // A pack that an announcement names is written to the user's content folder, and read from there.
        const auto folder = Halden::juce_ext::toPath (getUserContentFolder());
        // The folder is removed first, so the listing below shows just the files of this input.
        std::filesystem::remove_all (folder);

        {
            KorvexProfilesManager packs;

            // The packs manager lives in this block alone and is destroyed before the folder is
            // listed.
            for (const auto& announcement : login.getDownloadablePackAnnouncements())
                packs.addAnnouncedPack (announcement);
        }

        for (const auto& file : listFiles (folder))
            require (std::filesystem::is_regular_file (file), "an announced pack is one file in the content folder");

        return {};
    }

    juce::String checkPopularPacks()
    {
        check ([] (AutoLoginManager& context) { context.requestPopularPacksCheck (true); },
               LumenMessages::popularPacksUpdated);
        return {};
    }

    juce::String checkDownloadableContent()
    {
        check ([] (AutoLoginManager& context) { context.requestDownloadableContentCheck (false); },
               LumenMessages::downloadableContentUpdated);
        // The list is read for its own sake, after the broadcast says that it has been updated.
        manager->autoLoginManager->getDownloadablePacks();
        return {};
    }

    /** The assistant's panel reads its configuration from the product data. It is sent no message here, since the
        configuration names the address that the message would go to. */
    juce::String checkAssistant()
    {
        check ([] (AutoLoginManager& context) { context.requestAssistantBroadcastDataCheck (true); },
               LumenMessages::assistantDataUpdated);

        ChatbotComponent panel (packs, *manager);
        // The panel may end in another state than Ready, which is reported as an error, but it
        // must not stay at Loading.
        require (support::pumpUntil ([&] { return panel.getState() != ChatbotComponent::State::Loading; }),
                 "the assistant hears of its configuration");
        return panel.getState() == ChatbotComponent::State::Ready ? juce::String() : "not configured";
    }

    /** The assistant's messages go where its configuration says, which must be here. */
    bool isAssistantHere() const
    {
        const auto data = manager->autoLoginManager->getBroadcastData();
        return Halden::json::getString (data, "endpointURL", "") == server.getAddress() + "/chat";
    }

    juce::String chat()
    {
        // An earlier operation may have left another configuration, or have a check still under way.
        server.route ("", "/", [this] (const standin::Request& request) { return forwardToService (request); });

        // No check is made if the configuration is already right. A broadcast from an older check
        // can end the wait too early with the old data, hence up to three attempts.
        for (int attempt = 0; attempt < 3 && ! isAssistantHere(); ++attempt)
            check ([] (AutoLoginManager& context) { context.requestAssistantBroadcastDataCheck (true); },
                   LumenMessages::assistantDataUpdated);

        ChatbotComponent panel (packs, *manager);
        panel.setSize (800, 680);
        const auto ready = support::pumpUntil ([&] { return panel.getState() == ChatbotComponent::State::Ready; });
        support::pumpPendingMessages();
        // From here on the input's route answers again, if there is one; while seeds are recorded,
        // the base route does.
        server.removeLastRoute();
        // Asked once more after the pending messages, because a late check could have changed the
        // configuration, and the message would then go to the address in it.
        require (ready && isAssistantHere(), "the assistant is configured by the stand-in");

        auto& editor = *support::findChild<juce::TextEditor> (panel, support::Search::includeHidden);
        const auto& conversation = *support::findChild<ChatStackComponent> (panel, support::Search::includeHidden);
        // With false, setText() tells no listener, so the change is announced by hand before the
        // return key sends the message.
        editor.setText ("Warm vocals", false);
        editor.onTextChange();
        editor.onReturnKey();

        require (conversation.hasLoadingAnimation(), "a message is sent");
        require (support::pumpUntil ([&] { return ! conversation.hasLoadingAnimation(); }), "an answer arrives");
        // Draws the answer without a window, for which the size set above is needed. The picture
        // itself is dropped.
        panel.createComponentSnapshot (panel.getLocalBounds());
        return {};
    }

    juce::String checkVersion()
    {
        // The flag is set on the message loop, which pumpUntil() runs. The object is declared
        // before the checker and so outlives it.
        struct Result : juce::AsyncUpdater
        {
            void handleAsyncUpdate() override { arrived = true; }
            bool arrived = false;
        } result;

        PluginVersionChecker checker;
        checker.addListener (&result);
        require (support::pumpUntil ([&] { return result.arrived; }), "a version check ends");
        checker.removeListener (&result);

        const auto info = checker.getInfo();
        // Comparing the versions has to cope with whatever text the answer gave; the result is not
        // needed.
        info.getUpdateState();

        for (const auto system : { platform::System::macOS, platform::System::windows, platform::System::gnuLinux })
        {
            const auto address = checker.getDownloadUrl (system);
            // Each system has a fixed place for its download, and the answer may choose just the
            // name behind it. "/downloads/mac/Setup.pkg" passes with "Setup.pkg", while
            // "/downloads/mac/../Setup.pkg" fails because a slash is left in the name.
            const auto folder = server.getAddress()
                                + (system == platform::System::macOS     ? "/downloads/mac/"
                                   : system == platform::System::windows ? "/downloads/windows/"
                                                                         : "/pages/");
            const auto fileName = address.substring (folder.length());
            require (address.startsWith (folder) && fileName.isNotEmpty() && ! fileName.containsAnyOf ("/\\?#"),
                     "an installer is fetched from the update server, at the place for installers");
        }

        return info.latestVersion.isEmpty() ? "no version" : "";
    }

    juce::String fetchPicture()
    {
        // A cache of its own, so that each picture is downloaded.
        ProfileImageCache cache;
        const auto folder = Halden::juce_ext::toJuceFile (scratch / "pictures");
        const auto address = server.getAddress() + "/files/picture";
        const auto getPicture = [&] { return cache.getImage ("picture", address, nullptr, folder); };
        // A file left by an earlier input would be found without a download, and the first call
        // below would then not give null.
        folder.deleteRecursively();

        const auto* picture = getPicture();
        require (picture == nullptr, "a picture that is not there is downloaded");

        // A download that succeeds leaves the picture's file. One that fails is silent, and the next call downloads
        // again.
        require (support::pumpUntil (
                     [&]
                     {
                         // The first call sends request 1. If that fails, a later call sends
                         // request 2, and a count above 1 ends the wait. This relies on exchange()
                         // having cleared the requests beforehand.
                         picture = getPicture();
                         return picture != nullptr || server.getRequests ("/files/").size() > 1;
                     }),
                 "a download ends");

        // A file that arrived but does not decode gives a picture that is not valid, which is
        // reported like a failed download.
        return picture != nullptr && picture->isValid() ? "" : "no picture";
    }

    void openSessions() const
    {
        // Both sessions get the token from the constructor, which undoes what an earlier operation
        // stored in them.
        for (auto* session : { &LumenSession::getAccountSession(), &LumenSession::getUserSession() })
        {
            session->storeToken (sessionToken, identity, userName);
            session->setProductVersion (endpoints.productVersion);
        }
    }

    juce::String exchange (const Operation& operation)
    {
        openSessions();
        // The request count then starts at 0 for each operation.
        server.clearRequests();

        const auto error = operation();
        // Error texts can contain parts of the answer, whose bytes need not be valid text.
        require (juce::CharPointer_UTF8::isValidString (error.toRawUTF8(), (int) error.getNumBytesAsUTF8()),
                 "an error text is UTF-8");
        return error;
    }

    /** The stand-in service's answer, which names this server in place of itself. */
    standin::Reply forwardToService (const standin::Request& request)
    {
        const auto address = service.getAddress() + request.target;
        // The body decides between the two forms of request, and the verb is then overwritten, so
        // that others such as DELETE are passed on as they came. Of the headers, only the
        // authorization is handed over.
        auto copy = request.body.empty() ? HttpRequest::get (address) : HttpRequest::post (address, request.body);
        copy.verb = request.verb;
        copy.headers = "Authorization: " + request.getHeader ("authorization") + "\r\n";

        const auto answer = copy.send();
        auto body = answer.body;

        // The search goes on behind the inserted text. If the service's address were the beginning
        // of the server's, searching from the same place would find it again without end.
        for (auto at = body.find (service.getAddress()); at != std::string::npos;
             at = body.find (service.getAddress(), at + server.getAddress().size()))
            body.replace (at, service.getAddress().size(), server.getAddress());

        // "Bearer abc" gives "abc", and a header without a space gives an empty token.
        const auto token = answer.headers["authorization"].fromFirstOccurrenceOf (" ", false, false).toStdString();

        // The lock is taken after the request has been answered, so it is not held during the wait
        // for the service.
        const std::scoped_lock lock (answersMutex);
        answers.push_back ({ answer.statusCode, token, body });
        return { .status = answer.statusCode, .body = body, .headers = { { "Authorization", "Bearer " + token } } };
    }

    const support::ScratchFolder scratch;
    // The mutex, the answers and the service are used by the base route's handler. They are
    // declared before the server, so they exist before it starts and are destroyed after it.
    std::mutex answersMutex;
    std::vector<Answer> answers; // what the stand-in said, which the server's thread writes
    standin::ExchangeService service;
    standin::HttpServer server;
    // Needs the server's address, and the client below needs these endpoints, so the order of the
    // three is fixed.
    const LumenEndpoints endpoints = pointAt (server);
    const LumenClient client { endpoints };
    const LumenSearchQuery query { .pageSize = 3 };
    std::shared_ptr<ServiceAccountProvider> accountProvider;
    // Set once in the constructor and then only read by the operations.
    juce::String accountToken, sessionToken;
    LumenDownloadRequest item;
    Packs packs;
    std::unique_ptr<LumenManager> manager;
    std::optional<exchange_test::MessageLog> messages;

    // The keys are the first word of an input, so renaming one makes run() refuse the inputs that
    // use the old name. The entries take copies of members such as the query while the map is
    // built, so it must stay below them.
    const std::map<std::string, Operation> operations {
        { "login", [this] { return logIn(); } },
        { "firstLogin", [this] { return logInFirst(); } },
        { "register", [this] { return registerUser(); } },
        { "account", [this] { return signIn(); } },
        { "search", [this] { return search(); } },
        { "download", [this] { return download(); } },
        { "discover", call<DiscoverResponse> (&LumenClient::getDiscover, juce::Array<LumenSearchQuery> (query)) },
        { "delete", callForStatus (&LumenClient::deletePreset, "item") },
        { "bookmark", callForStatus (&LumenClient::addBookmark, "item") },
        { "unbookmark", callForStatus (&LumenClient::removeBookmark, "item") },
        { "upload", callForStatus (&LumenClient::uploadPreset, makeUpload()) },
        { "reupload", callForStatus (&LumenClient::updatePreset, makeUpload()) },
        { "folder", callForStatus (&LumenClient::uploadFolder, makeFolderUpload()) },
        { "user", call<LumenUserInfoResponse> (&LumenClient::getUserInfo) },
        { "users", call<LumenUserSearchResponse> (&LumenClient::searchUsers, "a") },
        { "follow", callForStatus (&LumenClient::followUser, "tom_okafor") },
        { "unfollow", callForStatus (&LumenClient::unfollowUser, "tom_okafor") },
        { "followers", call<LumenUserListResponse> (&LumenClient::getFollowers, userName) },
        { "followees", call<LumenUserListResponse> (&LumenClient::getFollowees, userName) },
        { "profile", callForStatus (&LumenClient::uploadProfilePicture, LumenProfileUpdate { "Bio", {} }) },
        { "monetization", call<LumenTextPair> (&LumenClient::enableMonetization) },
        { "link", call<LumenMagicLinkResponse> (&LumenClient::requestMagicLink) },
        { "terms", call<LumenDocument> (&LumenClient::getEula, "ce_faq") },
        { "popular", call<LumenJsonResponse> (&LumenClient::getPopularPacks) },
        { "packs", call<LumenDownloadablePacksResponse> (&LumenClient::getDownloadablePacks) },
        { "packDownload", call<LumenStringResponse> (&LumenClient::requestPackDownloadUrl, std::string ("pack")) },
        { "broadcast", call<LumenCachedDataResponse> (&LumenClient::getProductDataBroadcast, "assistant") },
        { "announcements", call<LumenAnnouncementsResponse> (&LumenClient::getAnnouncements) },
        { "seen", callForStatus (&LumenClient::markAnnouncementsSeen, LumenSeenList { { "a", {} } }) },
        { "sync", [this] { return sync(); } },
        { "usage", [this] { return client.postUsageReport ({ UsageReport {} }); } },
        { "checkAnnouncements", [this] { return checkAnnouncements(); } },
        { "checkPopular", [this] { return checkPopularPacks(); } },
        { "checkContent", [this] { return checkDownloadableContent(); } },
        { "checkAssistant", [this] { return checkAssistant(); } },
        { "chat", [this] { return chat(); } },
        { "update", [this] { return checkVersion(); } },
        { "picture", [this] { return fetchPicture(); } },
    };
};
} // namespace

std::unique_ptr<Target> createReplyTarget()
{
    // Building the target already signs in, logs in and searches through the local server, so it
    // takes several requests before the first input runs.
    return std::make_unique<ReplyTarget>();
}
} // namespace fuzz
