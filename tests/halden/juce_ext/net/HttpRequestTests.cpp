#include "halden/juce_ext/net/HttpRequest.h"

#include "exchange-standin/http/HttpServer.h"
#include "halden/juce_ext/net/JsonVar.h"
#include "halden/juce_ext/net/WebAddress.h"
#include "support/MessageLoop.h"
#include "support/ScratchHome.h"

using namespace Halden::juce_ext;
using standin::Reply;

namespace
{
// Googletest builds a new fixture for each test, so routes and recorded requests never carry over.
// The server's address is only known at run time, hence address().
struct Http : testing::Test
{
    juce::String address (const char* path) const { return server.getAddress() + path; }

    standin::HttpServer server;
};
} // namespace

TEST_F (Http, SendsALargeBodyAndReadsStatusHeadersAndBody)
{
    server.route ("POST", "/echo",
                  [] (const standin::Request& request) {
                      return Reply { .status = 418, .body = request.body, .headers = { { "X-Kind", "teapot" } } };
                  });

    const std::string body (2'000'000, 'x');
    // The query must reach the server exactly as written: decoding %2B or encoding the plus again
    // would change what a signature was made for.
    const auto response = HttpRequest::post (address ("/echo?signature=a%2Bb+c"), body).send();

    // A reply with an error status still counts as completed and keeps its headers and body; only
    // isSuccess() looks at the status.
    EXPECT_TRUE (response.completed);
    EXPECT_FALSE (response.isSuccess());
    EXPECT_EQ (response.statusCode, 418);
    EXPECT_EQ (response.headers["x-kind"], "teapot");
    EXPECT_TRUE (response.body == body);
    EXPECT_EQ (server.getRequests().at (0).target, "/echo?signature=a%2Bb+c");
}

TEST_F (Http, ReadsHeaderFieldsAsHttpWritesThem)
{
    // Whole lines, as a server may write them: any case, a blank after the colon or none, blanks around the value.
    const std::pair<std::string, const char*> fields[] = {
        { "X-Kind: teapot", "teapot" },
        { "x-kind:teapot", "teapot" },
        { "X-KIND: \t teapot \t", "teapot" },
        { "X-Kind:", "" },
        { "X-Kind:a: b", "a: b" },
    };

    for (const auto& [line, value] : fields)
    {
        // The field's name is left empty so that the whole line goes out as written.
        server.route ("", "/field", Reply { .headers = { { "", line } } });
        const auto response = HttpRequest::get (address ("/field")).send();
        EXPECT_EQ (response.headers["X-Kind"], value) << line;
        // An absent field also reads as an empty string, so for "X-Kind:" only this check tells
        // the two apart.
        EXPECT_TRUE (response.headers.containsKey ("x-kind")) << line;
        server.removeLastRoute();
    }

    server.route ("", "/here", Reply { .body = "here" });
    // A redirect must be found by the same rules, here in lower case and without a blank after the
    // colon.
    server.route ("", "/moved", Reply { .status = 301, .headers = { { "", "location:/here" } } });
    EXPECT_EQ (HttpRequest::get (address ("/moved")).send().body, "here");
}

TEST_F (Http, OnlyAWholeSuccessfulDownloadTouchesTheFile)
{
    server.route ("GET", "/whole", Reply::file ("new content"));
    server.route ("GET", "/cut", Reply { .body = "new content", .delivery = Reply::Delivery::cutShort });

    const support::ScratchFolder folder;
    const juce::File target (platform::toUtf8 (folder / "pack.zip"));
    target.replaceWithText ("old");

    // One source breaks off midway, one has no route, and one is no web address but names the
    // target itself. None may alter the old content.
    for (const auto& source : { address ("/cut"), address ("/missing"), "file://" + target.getFullPathName() })
    {
        EXPECT_FALSE (HttpRequest::get (source).downloadTo (target).isSuccess()) << source;
        EXPECT_EQ (target.loadFileAsString(), "old");
    }

    EXPECT_TRUE (HttpRequest::get (address ("/whole")).downloadTo (target).isSuccess());
    EXPECT_EQ (target.loadFileAsString(), "new content");
    // The target is the only file in its folder, so neither the failed downloads nor the good one
    // left a partial file behind.
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (Http, AStalledRequestEndsWhenCancelledOrWhenItsJobIsStopped)
{
    server.route ("GET", "/stall", Reply::stalled());
    auto request = HttpRequest::get (address ("/stall"));
    // An hour, so that the timeout cannot be what ends these requests.
    request.timeoutMs = 3'600'000;

    RequestCanceller canceller;
    auto cancelled = std::async (std::launch::async, [&] { return request.send (&canceller); });

    juce::ThreadPool pool (1);
    // Sent without a canceller: this request can only end early by noticing that its pool job has
    // been told to stop.
    pool.addJob ([&] { request.send(); });

    // Both requests must have reached the server, or the cancellation might only meet one that has
    // not started.
    ASSERT_TRUE (support::pumpUntil ([&] { return server.getRequests().size() == 2; }));
    canceller.cancel();

    EXPECT_FALSE (cancelled.get().completed);
    EXPECT_TRUE (pool.removeAllJobs (true, 30000));
    // A canceller stays cancelled. Sending with it again fails at once, and the server's count
    // remains at 2.
    EXPECT_FALSE (request.send (&canceller).completed);
    EXPECT_EQ (server.getRequests().size(), 2u);
}

TEST_F (Http, AConnectionThatIsNeverCompletedCanBeCancelled)
{
    // Port 0 lets the system choose a free port. The listener speaks no TLS, so an https request
    // to it connects and then waits in the handshake.
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));

    auto request = HttpRequest::get ("https://127.0.0.1:" + juce::String (listener.getBoundPort()));
    request.timeoutMs = 3'600'000;

    RequestCanceller canceller;
    auto response = std::async (std::launch::async, [&] { return request.send (&canceller); });

    // The peer leaves the handshake unanswered, for longer than the timers that a new connection starts with.
    std::unique_ptr<juce::StreamingSocket> peer (listener.waitForNextConnection());
    // Still waiting after 700 ms, so it is the cancellation that ends the request and not an early
    // failure.
    EXPECT_EQ (response.wait_for (std::chrono::milliseconds (700)), std::future_status::timeout);
    canceller.cancel();

    EXPECT_EQ (response.wait_for (std::chrono::seconds (30)), std::future_status::ready);
    // The peer stays open until the wait is over, as closing it would end the request too. If
    // cancelling failed, closing it here lets get() return.
    peer.reset();
    EXPECT_FALSE (response.get().completed);
}

TEST_F (Http, EveryRedirectMeetsTheRuleOfTheFirstAddress)
{
    standin::HttpServer elsewhere;
    elsewhere.route ("", "/", Reply { .body = "elsewhere" });
    server.route ("", "/here", Reply { .body = "here" });

    // 127.1 reaches the other server, but is not an address that is known to be local.
    const auto port = juce::String (elsewhere.getAddress()).fromLastOccurrenceOf (":", false, false);
    // Both lead to the other server over plain http, but only localhost is recognised as local. A
    // request with a token may therefore follow the second and not the first; without a token it
    // may follow either.
    const auto strange = "http://127.1:" + port + "/x", local = "http://localhost:" + port + "/x";
    const juce::String token = "Authorization: Bearer t";

    // Where a redirect leads, whether the request carries a token, and the body that it ends with.
    const std::tuple<juce::String, juce::String, std::optional<std::string>> cases[] = {
        { strange, token, std::nullopt },
        { strange, "", "elsewhere" },
        { local, token, "elsewhere" },
        { "/here", token, "here" },
        { "here", token, "here" },
        { "//127.1:" + port, token, std::nullopt },
        { "file:///etc/passwd", "", std::nullopt },
        { "/loop", "", std::nullopt },
    };

    // A target without a scheme is resolved against the current address: "here" becomes /here, and
    // "//127.1:port" inherits http and is refused like the full form. "/loop" leads back to
    // itself, so the request must give up after some number of hops.
    for (const auto& [location, headers, body] : cases)
    {
        SCOPED_TRACE (location + " " + headers);
        // Requests from the previous case would spoil the check below that the other server was
        // left alone.
        elsewhere.clearRequests();
        server.route ("", "/loop", Reply { .status = 302, .headers = { { "Location", location.toStdString() } } });

        auto request = HttpRequest::get (address ("/loop"));
        request.headers = headers;
        const auto response = request.send();

        EXPECT_EQ (response.completed, body.has_value());
        EXPECT_EQ (response.body, body.value_or (""));
        // A refused target must not even be contacted. The test for a missing body comes first
        // because the optional may only be read when it holds a value.
        EXPECT_EQ (elsewhere.getRequests().empty(), ! body.has_value() || *body != "elsewhere");
        server.removeLastRoute();
    }

    server.route ("", "/once", Reply { .status = 302, .headers = { { "Location", "/here" } } });
    auto unfollowed = HttpRequest::get (address ("/once"));
    unfollowed.followRedirects = false;
    EXPECT_EQ (unfollowed.send().statusCode, 302);
}

TEST_F (Http, ARedirectToAnotherOriginLeavesTheCredentialsBehind)
{
    // Both servers run on the same machine, so their origins differ by port.
    standin::HttpServer elsewhere;
    const auto port = juce::String (server.getAddress()).fromLastOccurrenceOf (":", false, false);
    server.route ("", "/here", Reply { .body = "here" });
    elsewhere.route ("", "/there", Reply { .body = "there" });
    // A second hop back to the first server: credentials dropped on the way out must not return,
    // although the final origin is the original one.
    elsewhere.route ("", "/back",
                     Reply { .status = 307, .headers = { { "Location", address ("/here").toStdString() } } });

    // Where the redirect leads, and whether the credentials may go there: the same scheme, host and port.
    const std::pair<juce::String, bool> cases[] = {
        { "/here", true },
        { address ("/here"), true },
        { "HTTP://127.0.0.1:" + port + "/here", true },
        { elsewhere.getAddress() + "/there", false },
        { "http://localhost:" + port + "/here", false },
        { elsewhere.getAddress() + "/back", false }, // and back again, still without them
    };

    for (const auto& [location, keepsThem] : cases)
    {
        SCOPED_TRACE (location);
        server.clearRequests();
        elsewhere.clearRequests();
        server.route ("", "/moved", Reply { .status = 302, .headers = { { "Location", location.toStdString() } } });

        auto request = HttpRequest::get (address ("/moved"));
        // The lines vary on purpose: they end in a carriage return and newline or a newline alone,
        // one name is in lower case, and one colon has no blank after it. The credentials must be
        // recognised in each form, while X-Kind travels everywhere.
        request.headers = "Authorization: Bearer t\r\nX-Kind: teapot\r\ncookie: session=1\nProxy-Authorization:Basic a";
        ASSERT_TRUE (request.send().isSuccess());

        const auto here = server.getRequests ("/here"), there = elsewhere.getRequests ("/there");
        // Exactly one final request may exist across both servers, which makes the choice of
        // arrival below unambiguous.
        ASSERT_EQ (here.size() + there.size(), 1u);
        const auto& arrival = here.empty() ? there[0] : here[0];

        EXPECT_EQ (arrival.getHeader ("authorization"), keepsThem ? "Bearer t" : "");
        EXPECT_EQ (arrival.getHeader ("cookie"), keepsThem ? "session=1" : "");
        EXPECT_EQ (arrival.getHeader ("proxy-authorization"), keepsThem ? "Basic a" : "");
        EXPECT_EQ (arrival.getHeader ("x-kind"), "teapot");
        server.removeLastRoute();
    }
}

TEST_F (Http, ARedirectKeepsOrDropsTheBodyAsItsStatusSays)
{
    server.route ("", "/echo",
                  [] (const standin::Request& request) { return Reply { .body = request.verb + " " + request.body }; });

    // After 302 or 303 a POST goes on as a GET without its body, so the echo is "GET " with
    // nothing behind the blank; 307 and 308 repeat the verb and the body.
    for (const auto& [status, expected] :
         { std::pair { 303, "GET " }, { 302, "GET " }, { 307, "POST sent" }, { 308, "POST sent" } })
    {
        server.route ("", "/moved", Reply { .status = status, .headers = { { "Location", "/echo" } } });
        EXPECT_EQ (HttpRequest::post (address ("/moved"), "sent").send().body, expected) << status;
        server.removeLastRoute();
    }
}

TEST (WebAddress, SecretsNeedHttpsOrLoopback)
{
    const std::tuple<const char*, bool, bool> cases[] = {
        { "https://example.com/a?b=c@d", true, true },
        { "HTTP://localhost:8080/a", true, true },
        { "http://127.0.0.1", true, true },
        { "http://example.com", true, false },
        { "http://127.0.0.1.example.com/", true, false },
        { "http://127.0.0.1:80@example.com/", false, false },
        { "https://example.com/a\r\nb", false, false },
        { "file:///etc/passwd", false, false },
        { "https:///a", false, false },
        { "", false, false },
    };

    for (const auto& [address, isWeb, isSecure] : cases)
    {
        EXPECT_EQ (isWebAddress (address), isWeb) << address;
        EXPECT_EQ (isSecureWebAddress (address), isSecure) << address;
    }
}

TEST (JsonVar, KeepsEveryKindOfValueAndRefusesWhatIsMalformedOrTooDeep)
{
    // The escaped surrogate pair must become one character, and -9000000000 does not fit in 32
    // bits.
    const std::string text = R"({"a":[1,2.5,true,null,"\ud83c\udfb8"],"b":{"c":-9000000000}})";
    EXPECT_EQ (toJson (parseJsonAsVar (text).value()), nlohmann::json::parse (text));

    // The 100,000 nested arrays are properly closed, so only their depth can be the reason to
    // refuse them.
    for (const auto& bad :
         { std::string(), std::string ("<html>"), std::string (100000, '[') + std::string (100000, ']') })
        EXPECT_FALSE (parseJsonAsVar (bad).has_value());
}
