/*
 * Runs the login and the background checks of AutoLoginManager against a local test server, and
 * compares the requests that arrive there with what the two sessions and the files under home then
 * hold. The Login tests follow a login from sign-in through its stored file to a restart, a
 * renewal, a failure or an unload. The Checks tests ask for announcements, packs and product data,
 * wait for the broadcast that reports the answer, and count the fetches behind it. Moving the
 * clock is done by advance, and restart stands for a new run on the same files. A MessageLog is
 * made before the request whose message it waits for.
 */
#include "halden/core/programs/IdentitySource.h"
#include "lumen/ExchangeFixture.h"
#include "lumen/account/StoredLogin.h"
#include "lumen/support/Workers.h"
#include "lumen/usage/ExtendedPluginProcessorReporter.h"
#include "platform/Files.h"
#include "platform/System.h"

#ifdef _WIN32
#include <openssl/evp.h>
#endif

#ifdef __linux__
#include <sched.h>
#endif

using namespace exchange_test;

namespace
{
constexpr auto loginPath = "/v1/login_v2";
constexpr int hourMs = 3'600'000;

struct Login : ExchangeFixture
{
    static bool isUserLoggedIn() { return LumenSession::getUserSession().getState().isComplete(); }
    bool hasStoredLogin() const { return std::filesystem::exists (home / ".lm"); }
};

using Checks = ExchangeFixture;

/** The stored login as OpenSSL deciphers it: AES-128-ECB with PKCS#7 padding, under the first 16 characters of the
    hexadecimal MD5 digest of the file's full path. */
#ifdef _WIN32
// Windows has no openssl command: the same two steps are taken through its library.
std::string decipherWithOpenssl (const juce::String& storedLoginPath, const platform::Path&)
{
    const std::string path = storedLoginPath.toStdString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;

    if (EVP_Digest (path.data(), path.size(), digest, &digestLength, EVP_md5(), nullptr) != 1)
        return {};

    // Sixteen digest bytes give 32 hexadecimal digits, and the key is the first 16 digits taken as
    // characters, not the bytes they spell: a digest starting with the bytes 9a 01 gives a key
    // starting with the four characters 9a01. The group size of 0 keeps spaces out.
    const auto key = juce::String::toHexString (digest, (int) digestLength, 0).substring (0, 16).toStdString();
    const auto ciphered = platform::readFile (platform::toPath (path), 1 << 20).value_or ("");
    const std::unique_ptr<EVP_CIPHER_CTX, void (*) (EVP_CIPHER_CTX*)> context (EVP_CIPHER_CTX_new(),
                                                                               EVP_CIPHER_CTX_free);
    std::string text (ciphered.size() + 16, '\0');
    auto* const output = reinterpret_cast<unsigned char*> (text.data());
    // The update holds the last block back until the final call has taken off its padding. A text
    // of 20 bytes is stored as 32: the update gives 16, the final call 4, and the total needs both
    // lengths.
    int length = 0, lastLength = 0;

    // The first step that fails ends the chain. The final call also fails on bad padding and on
    // empty input, which is how an unreadable file turns into an empty text.
    const auto deciphered =
        EVP_DecryptInit_ex (context.get(), EVP_aes_128_ecb(), nullptr,
                            reinterpret_cast<const unsigned char*> (key.data()), nullptr)
            == 1
        && EVP_DecryptUpdate (context.get(), output, &length, reinterpret_cast<const unsigned char*> (ciphered.data()),
                              (int) ciphered.size())
               == 1
        && EVP_DecryptFinal_ex (context.get(), output + length, &lastLength) == 1;

    return deciphered ? text.substr (0, (size_t) (length + lastLength)) : std::string();
}
#else
juce::String runOpenssl (const juce::StringArray& arguments)
{
    juce::ChildProcess openssl;
    auto command = arguments;
    command.insert (0, "openssl");

    if (! openssl.start (command, juce::ChildProcess::wantStdOut))
        return {};

    const auto output = openssl.readAllProcessOutput();
    return openssl.getExitCode() == 0 ? output : juce::String();
}

std::string decipherWithOpenssl (const juce::String& storedLoginPath, const platform::Path& scratch)
{
    const auto pathFile = juce::File (platform::toUtf8 (scratch / "path.txt"));
    // The digest command hashes the bytes of a file, so the path is written as plain UTF-8 with no
    // byte order mark and no line end: one byte more would give another key.
    pathFile.replaceWithText (storedLoginPath, false, false, nullptr);

    const auto digest = runOpenssl ({ "dgst", "-md5", "-r", pathFile.getFullPathName() });
    const auto keyText = digest.substring (0, 16);
    // The -K option wants hexadecimal, so the characters of the key are spelled out as bytes: a
    // key that begins with 9a is passed as 3961 and so on, 32 digits in all.
    const auto keyHex = juce::String::toHexString (keyText.toRawUTF8(), keyText.length(), 0);

    return runOpenssl ({ "enc", "-d", "-aes-128-ecb", "-K", keyHex, "-in", storedLoginPath }).toStdString();
}
#endif
} // namespace

TEST_F (Login, TheStoredLoginIsReadFieldByFieldAndOnlyTrueKeepsItToTheAccount)
{
    const auto token = makeToken ({ { "sub", "u-17" }, { "exp", 2'000'000'000 } });

    struct Case
    {
        juce::String afterToken; // the fields after the token, as a file holds them
        const char* identity;
        const char* version;
        const char* loginName;
        bool userToo;
    };

    // The fifth field decides: true, in whatever letter case, keeps the login to the account, and
    // other text, even an empty field or a true after a blank, gives it to the user session too. A
    // line with no fifth field counts as kept: "|id-1|3.1.2|Mara" fills the account session alone,
    // while one more separator at its end fills both.
    const Case cases[] = {
        { "|id-1|3.1.2|Mara|false", "id-1", "3.1.2", "Mara", true },
        { "|id-1|3.1.2|Mara|true", "id-1", "3.1.2", "Mara", false },
        { "|id-1|3.1.2|Mara|TRUE", "id-1", "3.1.2", "Mara", false },
        { "|id-1|3.1.2|Mara|True", "id-1", "3.1.2", "Mara", false },
        { "|id-1|3.1.2|Mara|yes", "id-1", "3.1.2", "Mara", true },
        { "|id-1|3.1.2|Mara|", "id-1", "3.1.2", "Mara", true },
        { "|id-1|3.1.2|Mara| true", "id-1", "3.1.2", "Mara", true },
        { "|id-1|3.1.2|Mara|true|more", "id-1", "3.1.2", "Mara", false },
        { "|id-1|3.1.2|Mara|false|more", "id-1", "3.1.2", "Mara", true },
        { "|id-1|3.1.2|Mara", "id-1", "3.1.2", "Mara", false },
        { "|id-1|3.1.2", "id-1", "3.1.2", "", false },
        { "|id-1", "id-1", "", "", false },
        { "|id-1||", "id-1", "", "", false },
    };

    const CipheredFile file (pathOf (".lm"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.afterToken);
        // A case that expects an empty user session would otherwise find the token of the case
        // before it.
        clearSessions();
        file.write ((token + c.afterToken).toStdString());
        StoredLogin::restoreSessions (file);

        const auto account = LumenSession::getAccountSession().getState();
        EXPECT_EQ (account.token, token);
        EXPECT_EQ (account.userName, "u-17");
        EXPECT_EQ (account.accountIdentity, c.identity);
        EXPECT_EQ (account.productVersion, c.version);
        EXPECT_EQ (account.loginUserName, c.loginName);

        const auto user = LumenSession::getUserSession().getState();
        EXPECT_EQ (user.token, c.userToo ? token : juce::String());
        EXPECT_EQ (user.accountIdentity, c.userToo ? c.identity : "");
        EXPECT_EQ (user.loginUserName, c.userToo ? c.loginName : "");
    }

    // A text without a separator is no login.
    clearSessions();
    file.write (token.toStdString());
    StoredLogin::restoreSessions (file);
    EXPECT_EQ (LumenSession::getAccountSession().getState().token, "");
}

TEST_F (Login, StartingUpLogsInOnlyWhenTheStoredLoginWillNotDo)
{
    struct Case
    {
        const char* situation;
        std::function<void()> arrange;
        size_t numLogins;
        const char* displayName;
    };

    // An expired token is no reason for a login at startup, so two hours on the count is still 0.
    // A file cut to 21 bytes holds one cipher block of 16 and 5 stray bytes, so it can't be
    // deciphered and costs a login, as a missing file does.
    const Case cases[] = {
        { "nothing changed", [] {}, 0, "mara_vale" },
        { "token expired", [] { advance (2 * hourMs); }, 0, "mara_vale" },
        { "product updated", [&] { endpoints.productVersion = "4"; }, 1, "mara_vale" },
        { "another account", [&] { signIn (tom); }, 1, "tom_okafor" },
        { "signed out", [&] { provider->signOut(); }, 0, "" },
        { "file missing", [&] { std::filesystem::remove (home / ".lm"); }, 1, "mara_vale" },
        { "file cut", [&] { std::filesystem::resize_file (home / ".lm", 21); }, 1, "mara_vale" },
        { "file empty", [&] { std::filesystem::resize_file (home / ".lm", 0); }, 1, "mara_vale" },
    };

    for (const auto& [situation, arrange, numLogins, displayName] : cases)
    {
        SCOPED_TRACE (situation);
        startAs (mara);
        // The manager goes before the change is made, so that the change falls between two runs
        // and this instance can't react to it. Counting starts again with restart: the login made
        // by startAs is not in the numbers below.
        manager.reset();
        arrange();
        restart();

        EXPECT_EQ (countRequests (loginPath), numLogins);
        EXPECT_EQ (Halden::getSignedInUser().userName, displayName);
        EXPECT_EQ (isUserLoggedIn(), *displayName != 0);
        EXPECT_EQ (hasStoredLogin(), *displayName != 0);
    }
}

TEST_F (Login, TheStoredFilesAreTheOwnersAloneAndHoldNoPassword)
{
    startAs (mara).getSyncConfigManager();

    // Deciphering without the program's own code pins down the format on disk, which a round trip
    // through CipheredFile would not.
    const auto text = decipherWithOpenssl (endpoints.storedLoginFile, home);
    EXPECT_EQ (text, LumenSession::getAccountSession().getState().token.toStdString() + "|" + mara
                         + "|3.1.2 2025.12|mara_vale|false");
    EXPECT_EQ (CipheredFile (pathOf (".account")).read().find ("secret"), std::string::npos);

    using std::filesystem::perms;

    // The permissions must be exactly read and write for the owner. Windows is let through, since
    // its file status has no separate bits for owner, group and others to compare.
    for (const auto* name : { ".lm", ".dblm", ".account" })
        EXPECT_TRUE (platform::thisSystem == platform::System::windows
                     || std::filesystem::status (home / name).permissions() == (perms::owner_read | perms::owner_write))
            << name;
}

TEST_F (Login, AnExpiredSessionIsRenewedAndAFailureForgetsIt)
{
    auto& login = startAs (mara);
    // Renewal falls due 180 seconds before the hour is up: at 181 seconds nothing is sent, and one
    // second later there is one renewal of the account and a second login.
    advance (hourMs - 181'000);
    login.refreshLoginIfNeeded (false);
    EXPECT_EQ (countRequests (loginPath), 1u);

    advance (1000);
    login.refreshLoginIfNeeded (false);
    EXPECT_EQ (countRequests ("/account/renew"), 1u);
    EXPECT_EQ (countRequests (loginPath), 2u);

    MessageLog log (login);
    // From here logins fail, and an hour later one is due again. Its failure clears the user name,
    // removes the stored file and is broadcast.
    server.route ("POST", loginPath, Reply { 500 });
    advance (hourMs);
    login.refreshLoginIfNeeded (false);

    EXPECT_TRUE (log.receive ("USER_ID_CHANGED"));
    EXPECT_EQ (LumenSession::getUserName(), "");
    EXPECT_FALSE (hasStoredLogin());
}

TEST_F (Login, AnAccountWithoutAUserNameDoesNotInheritThePreviousUser)
{
    startAs (mara);
    EXPECT_EQ (provider->signIn (mara, "wrong"), "Wrong e-mail address or password.");
    EXPECT_TRUE (isUserLoggedIn());

    signIn ("new@example.com");
    // The account session is filled and has a name, but the user session stays empty, so neither
    // the login of mara nor her display name shows through.
    EXPECT_FALSE (isUserLoggedIn());
    EXPECT_NE (LumenSession::getUserName(), "");
    EXPECT_EQ (LumenSession::getDisplayUserName(), "");

    restart();
    EXPECT_EQ (countRequests (loginPath), 0u);
    EXPECT_FALSE (isUserLoggedIn());
}

TEST_F (Login, InstancesShareOneContextAndUnloadWithoutWaitingForStalledRequests)
{
    // With a timeout of an hour, an unload that waited for a stalled request would hang here.
    endpoints.timeoutMs = hourMs;
    auto& login = startAs (mara);
    auto second = makeManager();
    EXPECT_EQ (second->autoLoginManager, manager->autoLoginManager);

    server.route ("", "/", Reply::stalled());
    advance (2 * hourMs);
    manager->getExtendedReportHandler();
    manager->preInitSyncConfigManager();
    login.requestNotificationCheck (false);
    manager->profileImageCache->getImage ("key", service.getAddress() + "/picture", nullptr,
                                          manager->getImageCacheFolder());
    // Both requests have to be on their way before the reset, or the test would unload instances
    // that have nothing to wait for.
    ASSERT_TRUE (waitForRequests ("/account/renew", 1));
    ASSERT_TRUE (waitForRequests ("/picture", 1));

    manager.reset();
    second.reset();
    // A renewal broken off by unloading is not a failed one: the stored login stays for the next
    // run.
    EXPECT_TRUE (hasStoredLogin());
}

TEST_F (Login, AWorkerThatIsStoppedGivesUpWaitingForTheLoginOfAnother)
{
    endpoints.timeoutMs = hourMs;
    auto& login = startAs (mara);
    server.route ("", "/", Reply::stalled());
    advance (2 * hourMs);

    std::atomic<int> finished { 0 };
    const auto refresh = [&] (WorkerThread&)
    {
        login.refreshLoginIfNeeded (false);
        ++finished;
    };

    auto first = std::make_unique<WorkerThread> ("First", refresh);
    ASSERT_TRUE (waitForRequests ("/account/renew", 1));

    // The second waits behind the first, until it is told to stop.
    auto second = std::make_unique<WorkerThread> ("Second", refresh);
    support::pumpFor (50);
    EXPECT_EQ (finished, 0);
    // Destroying a worker stops it and waits for its end. The count of 1 is the second's, since
    // the first still hangs in the one renewal that was sent.
    second.reset();
    EXPECT_EQ (finished, 1);
    EXPECT_EQ (countRequests ("/account/renew"), 1u);

    first.reset();
    EXPECT_EQ (finished, 2);
}

TEST_F (Login, EverythingLoadsWithoutAServiceAnAccountOrADatabase)
{
    endpoints.baseAddress = {};
    endpoints.databaseFile = {};

    auto& login = restart();
    MessageLog log (login);
    ExtendedPluginProcessorReporter (manager->getExtendedReportHandler()).reportBlock (48000, 512);
    login.requestNotificationCheck (false);

    EXPECT_TRUE (log.receive ("NUM_NOTIFICATIONS_UPDATED"));
    EXPECT_EQ (login.getBroadcastData()["error"], "Could not find configuration data");
    EXPECT_EQ (countRequests ("/"), 0u);
}

TEST_F (Checks, AnnouncementsAreFetchedOnceMarkedSeenAndEmptiedByAFailure)
{
    constexpr auto message = "NUM_NOTIFICATIONS_UPDATED";
    auto& login = startAs (mara);
    MessageLog log (login);

    // Both requests are answered by a message, but the second takes its result from the first
    // fetch.
    for (int i = 0; i < 2; ++i)
    {
        login.requestNotificationCheck (false);
        ASSERT_TRUE (log.receive (message));
    }

    EXPECT_EQ (countRequests ("/v1/user_announcements"), 1u);
    EXPECT_EQ (login.getUnseenCount(), 2);
    ASSERT_EQ (login.getDownloadablePackAnnouncements().size(), 1u);
    EXPECT_NE (login.getDownloadablePackAnnouncements()[0].fileNameInBucket, "");

    login.markAllNotificationsSeen();
    ASSERT_TRUE (log.receive (message));
    EXPECT_EQ (login.getUnseenCount(), 0);
    EXPECT_EQ (login.getAnnouncements().size(), 2u);

    // A sign-in repeats this check, and none that nobody has asked for.
    server.route ("GET", "/v1/user_announcements", Reply { 500 });
    signIn (tom);
    ASSERT_TRUE (log.receive (message));
    // A failed fetch empties the list instead of leaving the announcements of mara on show to tom.
    EXPECT_TRUE (login.getAnnouncements().empty());
    EXPECT_EQ (countRequests ("/v1/usage_reports/popular") + countRequests ("/v1/downloadable_packs"), 0u);

    login.requestDownloadableContentCheck (false);
    ASSERT_TRUE (log.receive ("DOWNLOADABLE_CONTENT_UPDATED"));
    EXPECT_EQ (login.getDownloadablePacks().value().at (0).title, "Mara Vale Essentials");
}

TEST_F (Checks, AnnouncementsAndPacksAreFetchedAgainByTheirTimers)
{
    auto& login = startAs (mara);
    MessageLog log (login);

    // Only this form of cast reaches a protected base.
    auto& announcementTimer = (juce::Timer&) static_cast<AnnouncementManager&> (login);
    auto& packTimer = (juce::Timer&) static_cast<DownloadableContentManager&> (login);

    const auto check = [&] (juce::Timer& timer, auto request, const char* message, const char* path, int periodMs)
    {
        SCOPED_TRACE (path);
        EXPECT_FALSE (timer.isTimerRunning());

        request();
        ASSERT_TRUE (log.receive (message));
        EXPECT_EQ (timer.getTimerInterval(), periodMs);

        // One millisecond takes the place of a period of hours. The callback has to fetch again in
        // spite of the kept result and then put the full period back, or the check would repeat
        // every millisecond.
        timer.startTimer (1);
        ASSERT_TRUE (log.receive (message));
        EXPECT_EQ (countRequests (path), 2u);
        EXPECT_EQ (timer.getTimerInterval(), periodMs);
    };

    const auto requestAnnouncements = [&] { login.requestNotificationCheck (false); };
    const auto requestPacks = [&] { login.requestDownloadableContentCheck (false); };

    check (announcementTimer, requestAnnouncements, "NUM_NOTIFICATIONS_UPDATED", "/v1/user_announcements", 8 * hourMs);
    check (packTimer, requestPacks, "DOWNLOADABLE_CONTENT_UPDATED", "/v1/downloadable_packs", 24 * hourMs);
}

#ifdef __linux__
// The message loop's own wait, which sleeps until an event arrives, where pumping the loop polls every millisecond.
#if JUCE_MAJOR_VERSION >= 8
namespace juce::detail
{
// Declared here by hand, so its parameters must match JUCE's own definition or the test won't
// link. The alias below hides that the namespace differs between major versions.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
namespace messageLoop = juce::detail;
#else
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
namespace messageLoop = juce;
#endif

namespace
{
/** Puts the calling thread on one processor, at the lowest priority or back at the normal one. */
void runOn (const cpu_set_t& processors, int policy)
{
    // Both policies used here accept no static priority but 0.
    const sched_param priority {};
    ASSERT_EQ (sched_setaffinity (0, sizeof (processors), &processors), 0);
    ASSERT_EQ (sched_setscheduler (0, policy, &priority), 0);
}
} // namespace

// A listener that asks for a check again as the answer to the last one arrives gets a fetch and an answer of its own.
// The check's thread shares this thread's processor at the lowest priority, so the broadcast that wakes this thread
// stops it there and then, before it has ended the check: a check that ended itself only after its broadcast would
// drop the request, and answer it never.
TEST_F (Checks, ARequestMadeAsTheLastAnswerArrivesIsFetchedAndAnswered)
{
    constexpr auto message = "DOWNLOADABLE_CONTENT_UPDATED";
    auto& login = startAs (mara);
    cpu_set_t everywhere, here;
    ASSERT_EQ (sched_getaffinity (0, sizeof (everywhere), &everywhere), 0);
    CPU_ZERO (&here);
    CPU_SET (sched_getcpu(), &here);

    // The pool's one thread, and then this one.
    const auto move = [&] (const cpu_set_t& processors, int poolPolicy)
    {
        std::atomic<bool> hasMoved = false;
        login.getThreadPool().addJob (
            [&]
            {
                runOn (processors, poolPolicy);
                hasMoved = true;
            });
        ASSERT_TRUE (support::pumpUntil ([&] { return hasMoved.load(); }));
        runOn (processors, SCHED_OTHER);
    };

    move (here, SCHED_IDLE);

    struct AskingAgain : juce::ActionListener
    {
        explicit AskingAgain (AutoLoginManager& context) : login (context) {}

        void actionListenerCallback (const juce::String& text) override
        {
            // The first answer asks again from inside the callback. The second brings the count to
            // 2 and asks for nothing, which ends the exchange.
            if (text == message && ++answers == 1)
                login.requestDownloadableContentCheck (false);
        }

        AutoLoginManager& login;
        int answers = 0;
    } listener (login);

    login.addActionListener (&listener);
    login.requestDownloadableContentCheck (false);

    // Waiting asleep lets the broadcast itself wake this thread; a polling wait could miss the
    // moment that the test is about.
    while (listener.answers == 0)
        messageLoop::dispatchNextMessageOnSystemQueue (false);

    EXPECT_TRUE (support::pumpUntil ([&] { return listener.answers == 2; }, 5000));
    EXPECT_EQ (countRequests ("/v1/downloadable_packs"), 2u);
    login.removeActionListener (&listener);
    move (everywhere, SCHED_OTHER);
}
#endif

TEST_F (Checks, CachedResultsOutliveTheProcessUntilTheirLastMoment)
{
    const std::tuple<void (AutoLoginManager::*) (bool), const char*, const char*, std::int64_t, int> checks[] = {
        { &AutoLoginManager::requestPopularPacksCheck, "POPULAR_PACKS_UPDATED", "/v1/usage_reports/popular",
          604'800'000, 1 },
        { &AutoLoginManager::requestAssistantBroadcastDataCheck, "ASSISTANT_BROADCAST_DATA_UPDATED",
          "/v1/product_data_broadcast", 60'000, 1000 },
    };

    signIn (mara);

    for (const auto& [request, message, path, lifetimeMs, resolutionMs] : checks)
    {
        // Traced for the popular packs: the first run fetches; after exactly 604,800,000 ms, which
        // is seven days, the result still holds; 1 ms later it is fetched again; and a forced
        // request at that same moment fetches once more. The product data lasts 60 seconds and
        // goes stale within the next whole second, hence its step of 1000.
        const std::tuple<std::int64_t, bool, size_t> steps[] = {
            { 0, false, 1 }, { lifetimeMs, false, 0 }, { resolutionMs, false, 1 }, { 0, true, 1 }
        };

        for (const auto& [elapsedMs, force, numFetches] : steps)
        {
            advance (elapsedMs);
            // There is a new run at each step, so a result that needs no fetch must have been kept
            // outside the old instance.
            auto& login = restart();
            MessageLog log (login);

            (login.*request) (force);
            ASSERT_TRUE (log.receive (message));
            EXPECT_EQ (countRequests (path), numFetches) << path << " after " << elapsedMs;
        }
    }

    EXPECT_EQ (manager->autoLoginManager->getBroadcastData()["endpointURL"], service.getAddress() + "/chat");
}

TEST_F (Checks, AFailedFetchOfTheProductDataIsHarmlessInTheNextRun)
{
    server.route ("GET", "/v1/product_data_broadcast", jsonReply ({ { "detail", "Closed" } }, 503));
    {
        auto& login = startAs (mara);
        MessageLog log (login);
        login.requestAssistantBroadcastDataCheck (false);
        ASSERT_TRUE (log.receive ("ASSISTANT_BROADCAST_DATA_UPDATED"));
        EXPECT_EQ (login.getBroadcastData()["error"], "Closed");
    }

    // The failure was not kept for the next run, which begins with the text for missing data
    // rather than "Closed".
    EXPECT_EQ (restart().getBroadcastData()["error"], "Could not find configuration data");
}
