/*
 * Drives the operations of LumenClient against a local test server and checks both directions: the
 * verb, path, token and body that go out, and the error text and values that a reply turns into.
 * The Wire tests script the server: answerWith sets the reply, a call is made, and lastRequest
 * shows what arrived. The Exchange tests check tokens on their own, or let the fixture's service
 * play through uploads, searches, downloads and follows between two users. The sessions are shared
 * by all clients, so a sign-in or a 401 in one call changes the token that the next one sends.
 */
#include "lumen/ExchangeFixture.h"

using namespace exchange_test;

namespace
{
const juce::String connectionError = "An error has occurred while trying to connect to the Discover server.\n"
                                     "Please check your internet connection and try again.";

// Calls one operation with a response of its own and gives back just the error text. The caller
// has to name Response, as nothing in the arguments tells it. The arguments are deduced apart from
// the operation's parameters, so a literal such as "a" can be passed where a juce::String is
// wanted.
template <typename Response, typename... Parameters, typename... Arguments>
juce::String call (const LumenClient& client, juce::String (LumenClient::*operation) (Parameters...) const,
                   Arguments... arguments)
{
    Response response {};
    return (client.*operation) (arguments..., response);
}

/** A client with a token in each session, before a server that says what the test tells it to. */
struct Wire : ExchangeFixture
{
    Wire()
    {
        // The two sessions get different tokens, so the header of a request shows which session it
        // was sent for.
        LumenSession::getAccountSession().storeToken (accountToken, mara, "mara");
        LumenSession::getUserSession().storeToken (userToken, mara, "mara");
        answerWith (jsonReply (Json::object()));
    }

    void answerWith (const Reply& reply) { server.route ("", "/", reply); }
    // Needs a request to have arrived, since back() on an empty list is undefined.
    standin::Request lastRequest() const { return server.getRequests().back(); }

    std::vector<std::string> lastFormNames() const
    {
        std::vector<std::string> names;

        for (const auto& part : lastRequest().getFormParts())
            names.push_back (part.name);

        return names;
    }

    const juce::String accountToken = makeToken ({ { "sub", "account" }, { "exp", 2000000000 } });
    const juce::String userToken = makeToken ({ { "sub", "user" }, { "exp", 2000000000 } });
    const LumenClient client { endpoints };
    int status = 0;
};

using Exchange = ExchangeFixture;
using Client = LumenClient;
} // namespace

TEST_F (Wire, EachOperationSendsItsVerbPathAndToken)
{
    const juce::String given = "given";
    const LumenSearchQuery query { 2, 10, LumenSortOrder::fromFollowedUsers, "a&b", "me", "compressor" };
    LumenPageResponse page;

    // A case pairs a call with the request line and the token that it must produce. An id is
    // escaped into one segment of the path: "../a?b" becomes ..%2Fa%3Fb and can't climb to another
    // path. In a query "a&b" becomes a%26b and can't start a new parameter.
    const std::tuple<std::function<void()>, std::string, juce::String> cases[] = {
        { [&] { call<LumenLoginResponse> (client, &Client::loginV2, given); }, "POST /v1/login_v2", given },
        { [&] { call<LumenLoginResponse> (client, &Client::login, given); }, "POST /v1/login", given },
        { [&] {
             call<LumenLoginResponse> (client, &Client::registerUser, LumenRegisterRequest { given, "n" });
         },
          "POST /v1/register", given },
        { [&] { call<LumenMagicLinkResponse> (client, &Client::requestMagicLink); }, "POST /v1/magic_link",
          accountToken },
        { [&] { client.searchPresets (query, page, false); },
          "GET /v1/presets?product_type=korvex&group_folders=true&page=2&page-size=10&from_followed_users=true"
          "&featured=false&sort=desc_datetime&search=a%26b&user_name=me&entity_type=compressor",
          userToken },
        { [&] {
             // The last argument picks the token: true sends the account's where false sends the
             // user's. Search text, user and type are not given here, and their parameters are
             // left out of the query.
             client.searchPresets ({ 1, 4, LumenSortOrder { 11 } }, page, true);
         },
          "GET /v1/presets?product_type=korvex&group_folders=true&page=1&page-size=4&from_followed_users=false"
          "&featured=false&sort=desc_popularity",
          accountToken },
        { [&] { call<DiscoverResponse> (client, &Client::getDiscover, juce::Array<LumenSearchQuery>()); },
          "POST /v1/presets/multiple_with_discover", userToken },
        { [&] {
             // The flag in the request picks the verb: true asks with GET, false with POST.
             call<LumenDownloadResponse> (client, &Client::requestPresetDownloads, LumenDownloadRequest { "7", true });
         },
          "GET /v1/actions/download/7", userToken },
        { [&] {
             call<LumenDownloadResponse> (client, &Client::requestPresetDownloads, LumenDownloadRequest { "7", false });
         },
          "POST /v1/actions/download/7", userToken },
        { [&] { client.deletePreset ("../a?b", status); }, "DELETE /v1/presets/..%2Fa%3Fb", userToken },
        { [&] { client.addBookmark ("7", status); }, "POST /v1/actions/bookmark/7", userToken },
        { [&] { client.removeBookmark ("7", status); }, "DELETE /v1/actions/bookmark/7", userToken },
        { [&] { client.uploadPreset ({}, status); }, "POST /v1/presets", userToken },
        { [&] { client.updatePreset ({}, status); }, "PUT /v1/presets", userToken },
        { [&] { client.uploadFolder ({}, status); }, "POST /v1/presets/folders_one_shot", userToken },
        { [&] { call<LumenUserInfoResponse> (client, &Client::getUserInfo); }, "GET /v1/user_info", userToken },
        { [&] { call<LumenUserSearchResponse> (client, &Client::searchUsers, "a"); },
          "GET /v1/search_user?product_type=korvex&search=a", userToken },
        { [&] { client.followUser (juce::String::fromUTF8 ("\xc3\xa9 (b)#"), status); },
          "POST /v1/user_actions/follow/%C3%A9%20(b)%23", userToken },
        { [&] { client.unfollowUser ("a", status); }, "DELETE /v1/user_actions/follow/a", userToken },
        { [&] { call<LumenUserListResponse> (client, &Client::getFollowers, "a"); },
          "GET /v1/user_following/followers/a", userToken },
        { [&] { call<LumenUserListResponse> (client, &Client::getFollowees, "a"); },
          "GET /v1/user_following/followees/a", userToken },
        { [&] { client.uploadProfilePicture ({}, status); }, "POST /v1/user_info", userToken },
        { [&] { call<LumenTextPair> (client, &Client::enableMonetization); }, "POST /v1/users/enable_monetization",
          userToken },
        { [&] { call<LumenDocument> (client, &Client::getEula, "ce_faq"); },
          "GET /v1/eula?product_type=korvex&name=ce_faq", accountToken },
        { [&] { call<LumenJsonResponse> (client, &Client::getPopularPacks); },
          "GET /v1/usage_reports/popular?product_type=korvex", accountToken },
        { [&] { call<LumenDownloadablePacksResponse> (client, &Client::getDownloadablePacks); },
          "GET /v1/downloadable_packs?product_type=korvex", accountToken },
        { [&] { call<LumenStringResponse> (client, &Client::requestPackDownloadUrl, "p.1"); },
          "POST /v1/downloadable_packs/download/p.1", accountToken },
        { [&] { call<LumenCachedDataResponse> (client, &Client::getProductDataBroadcast, "assistant"); },
          "GET /v1/product_data_broadcast?product_type=korvex&namespace=assistant", accountToken },
        { [&] { call<LumenAnnouncementsResponse> (client, &Client::getAnnouncements); },
          "GET /v1/user_announcements?product_type=korvex", accountToken },
        { [&] { client.markAnnouncementsSeen ({}, status); }, "POST /v1/user_announcements/seen", accountToken },
        { [&] { call<LumenConfigSyncResponse> (client, &Client::postConfigSync, std::vector<ConfigNamespaceCache>()); },
          "POST /v1/user_config_sync", accountToken },
        { [&] { client.postUsageReport ({}); }, "POST /v1/usage_reports/extended_report", accountToken },
    };

    for (const auto& [send, line, token] : cases)
    {
        send();
        const auto request = lastRequest();

        EXPECT_EQ (request.verb + " " + request.target, line);
        EXPECT_EQ (request.getHeader ("authorization"), "Bearer " + token.toStdString()) << line;
        EXPECT_EQ (request.getHeader ("origin"), service.getAddress());
        EXPECT_EQ (request.getHeader ("quillon-product-version"), "3.1.2 2025.12");
    }

    EXPECT_EQ (lastRequest().getHeader ("content-type"), "application/json");
}

TEST_F (Wire, FormsAndBodiesHoldTheirFieldsInOrder)
{
    using Names = std::vector<std::string>;
    // The length of 5 is given because a C string would end at the zero byte after the first
    // letter. The file name holds a quote and a line break, which could end its header early.
    const LumenRequestPart part { "compressor", "One", juce::var (1), { "a\0\r\nb", 5 }, "x\"\r\nEvil: 1.kxct" };

    client.uploadPreset ({ part, "9", true, "someone" }, status);
    EXPECT_EQ (lastFormNames(), (Names { "product_type", "entity_type", "name", "hidden", "entity_metadata",
                                         "impersonate_user_id", "preset_folder_id", "preset_file" }));
    // The quote and the line break, three characters in a row, become one underscore, while the
    // bytes of the file arrive unchanged.
    EXPECT_EQ (lastRequest().getFormParts().back().fileName, "x_Evil: 1.kxct");
    EXPECT_EQ (lastRequest().getFormValue ("preset_file"), std::string ("a\0\r\nb", 5));

    client.uploadFolder ({ .name = "Folder", .parts = { part, part } }, status);
    EXPECT_EQ (lastFormNames(),
               (Names { "product_type", "name", "hidden", "entity_metadata", "presets", "fpn_0", "fpn_1" }));
    EXPECT_EQ (lastRequest().getFormValue ("hidden"), "false");
    // The list names, for each part, the form field that holds its file, so the second entry, at
    // index 1, points to fpn_1. Parsing both sides leaves blanks in the text out of the
    // comparison.
    EXPECT_EQ (
        Json::parse (lastRequest().getFormValue ("presets"))[1],
        Json::parse (R"({"name":"One","entity_type":"compressor","entity_metadata":1,"file_parameter_name":"fpn_1"})"));

    client.uploadProfilePicture ({ .bio = "Hello" }, status);
    EXPECT_EQ (lastFormNames(), (Names { "bio", "placeholder" }));

    call<DiscoverResponse> (client, &Client::getDiscover,
                            juce::Array { LumenSearchQuery { 1, 8, LumenSortOrder::featured } });
    // An ordered parse keeps the members as they were sent, so their order is compared too. The
    // body writes page_size where the query string of searchPresets has page-size.
    EXPECT_EQ (nlohmann::ordered_json::parse (lastRequest().body).dump(),
               R"({"preset_requests":[{"product_type":"korvex","group_folders":true,"from_followed_users":false,)"
               R"("featured":true,"sort":"desc_datetime","page":1,"page_size":8}],"discover_product_type":"korvex"})");
}

TEST_F (Wire, EachStatusGivesItsText)
{
    const Json detail { { "detail", "Because" } };
    // A 404 shows the service's own detail, except that login puts its own text in place of it. A
    // 500 hides the detail, and a detail that is a list, as in the 422, counts as unexpected.
    // Login and registration want a 201, so a 200 is an error even with a token, and the word
    // Bearer must have its capital. A body that ends too early is a connection error, although its
    // status was 200.
    const auto unexpected = "Unexpected response from server",
               serverError = "Unexpected server error. Please try again later.";
    const auto loginError = "Unexpected error occurred.", headerError = "Couldn't parse authorization header.";

    // The texts of an ordinary operation, of login and of registerUser.
    const std::tuple<Reply, juce::String, juce::String, juce::String> cases[] = {
        { { 204 }, "", loginError, unexpected },
        { { .status = 200, .headers = { { "Authorization", "Bearer t" } } }, "", loginError, unexpected },
        { { .status = 201, .headers = { { "Authorization", "Bearer t" } } }, "", "", "" },
        { { .status = 201, .headers = { { "Authorization", "bearer t" } } }, "", headerError, headerError },
        { jsonReply (detail, 404), "Because", "Please register user", "Because" },
        { jsonReply (detail, 500), serverError, loginError, serverError },
        { jsonReply ({ { "detail", { 1, 2 } } }, 422), unexpected, loginError, unexpected },
        { { 403, "<html>" }, unexpected, loginError, unexpected },
        { { .body = "[1, 2, 3]", .delivery = Reply::Delivery::cutShort },
          connectionError,
          connectionError,
          connectionError },
        { jsonReply (detail, 401), "Because", "Login failed", "Because" },
    };

    for (const auto& [reply, ordinary, login, registration] : cases)
    {
        SCOPED_TRACE (reply.status);
        answerWith (reply);

        EXPECT_EQ (call<LumenLoginResponse> (client, &Client::login, "t"), login);
        EXPECT_EQ (call<LumenLoginResponse> (client, &Client::registerUser, LumenRegisterRequest { "t", "n" }),
                   registration);
        EXPECT_EQ (client.addBookmark ("1", status), ordinary);
        EXPECT_EQ (status, reply.status);
        // Of these statuses, 401 alone ends the user session. It has to stay the last case, since
        // a case after it would find the token already gone.
        EXPECT_EQ (LumenSession::getUserSession().getState().token.isEmpty(), reply.status == 401);
    }

    // The same 401 also answered a login and a registration, yet the account session keeps its
    // token.
    EXPECT_EQ (LumenSession::getAccountSession().getState().token, accountToken);
}

TEST_F (Wire, SignInTakesTheTokenWhereverAndHoweverTheServiceWritesItsHeader)
{
    // A reply carries three such headers, the token's and these two. For true and 2, the token's
    // header and X-Request-Id come before Content-Type; for false and 3, all three do; for false
    // and 0, Content-Type comes first and the token's header last.
    const std::vector<std::pair<std::string, std::string>> others = { { "X-Request-Id", "9" }, { "Vary", "Origin" } };

    // Before or after the reply's other headers, and how many of those come before Content-Type: the token's
    // header first of all (true, 1), last of all (false, 0), among the others, in other letter cases, and with
    // or without blanks around its value.
    const std::tuple<std::string, bool, size_t> cases[] = {
        { "Authorization: Bearer fresh", true, 1 }, { "Authorization: Bearer fresh", false, 0 },
        { "Authorization: Bearer fresh", true, 0 }, { "Authorization: Bearer fresh", false, 3 },
        { "authorization: Bearer fresh", true, 1 }, { "AUTHORIZATION: Bearer fresh", false, 0 },
        { "aUtHoRiZaTiOn: Bearer fresh", true, 2 }, { "Authorization:Bearer fresh", true, 1 },
        { "Authorization:Bearer fresh", false, 0 }, { "authorization:\t Bearer fresh \t", true, 2 },
    };

    for (const auto& [line, first, before] : cases)
    {
        SCOPED_TRACE (line + (first ? " first, " : " last, ") + std::to_string (before));
        Reply reply { .status = 201, .body = R"({"username":"mara"})", .headers = others };
        // With an empty name the whole line is given as the value, so that its letter case and
        // blanks reach the client as written above.
        reply.headers.insert (first ? reply.headers.begin() : reply.headers.end(), { "", line });
        reply.headersBeforeFraming = before;
        answerWith (reply);

        LumenLoginResponse response;
        EXPECT_EQ (client.login ("t", response), "");
        EXPECT_EQ (response.token, "fresh");
        EXPECT_EQ (response.loginUserName, "mara");
    }
}

TEST_F (Wire, NothingIsSentWithoutAServiceOrWhereItWouldBeUnsafe)
{
    // 127.1 reaches the stand-in, but is not an address that we know to be local.
    for (const auto& base : { juce::String(), endpoints.baseAddress.replace ("127.0.0.1", "127.1") })
    {
        // The address is changed before this client and provider are made, and both refuse it, so
        // neither a token nor a password goes out.
        endpoints.baseAddress = base;
        EXPECT_EQ (LumenClient (endpoints).addBookmark ("1", status), connectionError);
        EXPECT_EQ (ServiceAccountProvider (endpoints, {}).signIn (mara, "secret"), connectionError);
    }

    // Escaping would leave dots as they are, and an empty id adds nothing, so these three would
    // address something other than one preset. They are refused before anything is sent.
    for (const auto* id : { "", ".", ".." })
        EXPECT_NE (client.deletePreset (id, status), "");

    EXPECT_EQ (countRequests ("/"), 0u);

    // A line break in a token could start a header of its own. This request does go out, but
    // without that header.
    call<LumenLoginResponse> (client, &Client::login, "t\r\nEvil: 1");
    EXPECT_EQ (lastRequest().getHeader ("evil"), "");
}

TEST_F (Wire, TheShapeOfAReplyIsChecked)
{
    using Send = std::function<juce::String()>;
    const Send discover = [&]
    { return call<DiscoverResponse> (client, &Client::getDiscover, juce::Array<LumenSearchQuery>()); };
    const Send download = [&]
    { return call<LumenDownloadResponse> (client, &Client::requestPresetDownloads, LumenDownloadRequest { "7" }); };
    const Send followers = [&] { return call<LumenUserListResponse> (client, &Client::getFollowers, "a"); };
    const Send announcements = [&] { return call<LumenAnnouncementsResponse> (client, &Client::getAnnouncements); };
    const Send productData = [&]
    { return call<LumenCachedDataResponse> (client, &Client::getProductDataBroadcast, "a"); };
    const Send sync = [&]
    { return call<LumenConfigSyncResponse> (client, &Client::postConfigSync, std::vector<ConfigNamespaceCache>()); };

    // The body alone decides, since the status is 200 throughout. One bad element fails the whole
    // reply: a null among the followers, or a file address after a web address among the
    // downloads. Other members may be of the wrong kind without an error, such as a null under
    // top_creators or a text under urls.
    const std::tuple<Send, const char*, const char*> cases[] = {
        { discover, "[]", "Invalid response" },
        { discover, "{}", "Invalid response - missing preset_results" },
        { discover, R"({"preset_results":[]})", "Invalid response - missing discover_items" },
        { discover, R"({"preset_results":[{"items":[{},3]}],"discover_items":[]})", "Invalid response" },
        { discover, R"({"preset_results":[],"discover_items":[{}]})", "Invalid item type in response" },
        { discover, R"({"preset_results":[],"discover_items":[],"top_creators":null})", "" },
        { download, R"({"urls":"one"})", "" },
        { download, R"({"url":"file:///etc/passwd"})", "Invalid response" },
        { download, R"({"urls":["https://example.com/a","file:///etc/passwd"]})", "Invalid response" },
        { followers, "[{},null]", "Failed parsing response" },
        { announcements, R"([{"notification_type":"news"}])", "Invalid notification type in response" },
        { announcements, R"([{"notification_type":"trace_pack"}])", "Invalid response" },
        { announcements, R"([{"notification_type":"downloadable_pack"}])", "" },
        { productData, R"({"namespace":"a","value":1,"last_modified":"1","expire_in_seconds":1})", "Invalid response" },
        { productData, R"({"value":1,"last_modified":1,"expire_in_seconds":1})", "Invalid response" },
        { sync, R"([{"name":"a","items":{"key":{"value":true}}}])", "Invalid response" },
    };

    for (const auto& [send, body, error] : cases)
    {
        answerWith ({ 200, body });
        EXPECT_EQ (send(), error) << body;
    }
}

TEST_F (Wire, MembersOfTheWrongKindGiveDefaults)
{
    // The two escapes in the name are a surrogate pair for U+1F3B8, which must come out as the
    // four UTF-8 bytes F0 9F 8E B8.
    answerWith ({ 200, R"({"items":[{"id":42,"name":"\ud83c\udfb8","children_presets":["a",1,{"id":5}]}],
                          "user_info":{"is_following":"yes","accumulation_status":"ENABLED","num_followers":"3"}})" });
    LumenPageResponse response;
    ASSERT_EQ (client.searchPresets ({}, response, false), "");

    const auto item = response.page.items[0];
    EXPECT_EQ (item.id, "42");
    EXPECT_EQ (item.name, "\xf0\x9f\x8e\xb8");
    // Children that are not objects are dropped, so of the three just the one with id 5 is left.
    EXPECT_EQ (item.children.size(), 1u);
    EXPECT_EQ (response.page.userInfo->followerCount, 3);
    // A flag of the wrong kind is left unset rather than false, so that a caller can tell unknown
    // from no. The state in capitals is not recognised and stays unset too.
    EXPECT_FALSE (response.page.userInfo->following.has_value());
    EXPECT_FALSE (response.page.userInfo->monetisationState.has_value());
}

TEST_F (Exchange, OnlyAReadableTokenIsStoredAndItExpiresOnTheSecond)
{
    // A token must have more than five minutes left: with exactly 300 seconds it is refused, with
    // 301 it is taken.
    constexpr auto fiveMinutesOn = startTimeMs / 1000 + 300;
    EXPECT_FALSE (LumenClient::isTokenValid (makeToken ({ { "exp", fiveMinutesOn } })));
    EXPECT_TRUE (LumenClient::isTokenValid (makeToken ({ { "exp", fiveMinutesOn + 1 } })));

    const auto good = makeToken ({ { "sub", ">>>>>>??????" }, { "exp", 5 } });
    ASSERT_TRUE (good.containsChar ('-') && good.containsChar ('_'));

    // In turn: a fourth part, a subject that is a number, an expiry that is a text, a middle part
    // that is not base64, and nothing at all.
    for (const auto& bad :
         { good + ".more", makeToken ({ { "sub", 1 }, { "exp", 5 } }), makeToken ({ { "sub", "a" }, { "exp", "5" } }),
           juce::String ("a.\x01!.c"), juce::String() })
    {
        LumenSession session;
        // A good token goes in first, so that the empty token expected below shows a bad one
        // clearing the session rather than leaving the old login in it. An expiry long past does
        // not keep a token from being stored, and its 5 seconds become 5000 ms.
        session.storeToken (good, mara, "mara");
        EXPECT_EQ (session.getState().userName, ">>>>>>??????");
        EXPECT_EQ (session.getState().expiryMs, 5000);

        session.storeToken (bad, tom, "tom");
        EXPECT_EQ (session.getState().token, "") << bad;
    }
}

TEST_F (Exchange, AnUploadCanBeReplacedFoundAndFetchedButOnlyItsOwnerDeletesIt)
{
    const LumenClient client (endpoints);
    LumenClient::PostPresetRequest trace { { "compressor", "Glue", {}, { "old", 3 }, "Glue.kxct" } };
    int status = 0;

    startAs (mara);
    ASSERT_EQ (client.uploadPreset (trace, status), "");
    // Same name, other bytes: a second upload is refused because the first exists, and the change
    // has to go through updatePreset.
    trace.fileData = { "new", 3 };
    EXPECT_TRUE (client.uploadPreset (trace, status).contains ("already exists for your user"));
    ASSERT_EQ (client.updatePreset (trace, status), "");

    signIn (tom);
    LumenPageResponse found;
    // The preset Glue is found by "glue", so letter case does not matter, and belongs is judged
    // for whoever is asking.
    ASSERT_EQ (client.searchPresets ({ .pageSize = 10, .searchText = "glue" }, found, false), "");
    ASSERT_EQ (found.page.items.size(), 1);
    const auto item = found.page.items[0];
    EXPECT_EQ (item.userName, "mara_vale");
    EXPECT_FALSE (item.belongs);

    LumenDownloadResponse download;
    ASSERT_EQ (client.requestPresetDownloads ({ item.id }, download), "");
    // The address from the reply is fetched without the client, and the bytes show that the update
    // replaced the first upload.
    EXPECT_EQ (LumenClient::HttpRequest::get (download.url).send().body, "new");
    EXPECT_NE (client.deletePreset (item.id, status), "");

    signIn (mara);
    EXPECT_EQ (client.deletePreset (item.id, status), "");
}

TEST_F (Exchange, TheDiscoverPageAndProfilesFollowWhatTheUserDoes)
{
    const LumenClient client (endpoints);
    int status = 0;

    startAs (tom);
    ASSERT_EQ (client.uploadFolder ({ .name = "Mine", .parts = { LumenRequestPart { "compressor", "One" } } }, status),
               "");
    ASSERT_EQ (client.followUser ("ribbon_room", status), "");
    ASSERT_EQ (client.uploadProfilePicture ({ .bio = "Drummer" }, status), "");

    DiscoverResponse discover;
    // Results come back in the order of the queries: index 0 is the newest, led by the folder just
    // uploaded, and index 1 the bookmarks, which are empty because this user has made none.
    ASSERT_EQ (client.getDiscover ({ LumenSearchQuery { 1, 4, LumenSortOrder::newest },
                                     LumenSearchQuery { 1, 8, LumenSortOrder::bookmarked } },
                                   discover),
               "");
    EXPECT_EQ (discover.presetResults[0].items[0].children.at (0).name, "One");
    EXPECT_TRUE (discover.presetResults[1].items.isEmpty());
    EXPECT_EQ (discover.discoverItems.at (0).itemType, DiscoverItemType::downloadablePack);
    EXPECT_EQ (discover.discoverItems.at (1).preset.value().name, discover.discoverItems.at (1).title);
    EXPECT_EQ (discover.topCreators.at (0).following, true);

    LumenUserListResponse followers;
    ASSERT_EQ (client.getFollowers ("ribbon_room", followers), "");
    EXPECT_EQ (followers.users[0].biography, "Drummer");
    EXPECT_EQ (followers.users[0].monetisationState, LumenMonetisationState::eligible);
}
