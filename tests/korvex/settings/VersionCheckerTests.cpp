/*
 * Runs the version checker against a local update server and checks the states and addresses
 * derived from a version. The fixture is itself the listener: a result reaches it as an
 * asynchronous update, delivered while the message loop is pumped, and numResults counts them.
 * check() starts or repeats a check and waits for a result, while tests about timing call open()
 * themselves.
 */
#include "korvex/settings/PluginVersionChecker.h"
#include "korvex/settings/UpdateServer.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
struct VersionChecker : testing::Test, juce::AsyncUpdater
{
    // Lets go of the checker while the server and this listener still exist.
    ~VersionChecker() override { checker.reset(); }

    void handleAsyncUpdate() override { ++numResults; }

    void open()
    {
        checker = PluginVersionChecker::getSharedInstance();
        checker->addListener (this);
    }

    VersionInfo check()
    {
        // Cleared before the check starts, or an earlier result would end the wait. The first call
        // needs no asyncRefresh(), because obtaining the checker already begins a check.
        numResults = 0;

        if (checker == nullptr)
            open();
        else
            checker->asyncRefresh();

        EXPECT_TRUE (support::pumpUntil ([&] { return numResults > 0; }));
        return checker->getInfo();
    }

    UpdateServer server;
    std::shared_ptr<PluginVersionChecker> checker;
    int numResults = 0;
};

TEST (UpdateState, ComparesVersionsNaturally)
{
    // Runs of digits compare as numbers, so 3.1.10 is newer than 3.1.9, although it sorts first
    // letter by letter. A latest version without the date part is older than the installed one,
    // which makes that a beta.
    const auto stateFor = [] (const char* latest) { return VersionInfo { "3.1.9 2025.12", latest }.getUpdateState(); };

    EXPECT_EQ (stateFor ("3.1.9 2025.12"), UpdateState::upToDate);
    EXPECT_EQ (stateFor ("3.1.10"), UpdateState::updateAvailable);
    EXPECT_EQ (stateFor ("3.1.9"), UpdateState::beta);
    EXPECT_EQ (stateFor (""), UpdateState::noLatestVersion);
}

TEST (UpdateAddresses, TheVersionChoosesOnlyAFileName)
{
    using enum platform::System;
    const UpdateAddresses addresses { "https://example.com" };

    EXPECT_EQ (addresses.getInstaller ("3.2.0 2026.01", windows),
               "https://example.com/downloads/windows/Korvex_PC_Installer_v3.2.0_2026.01.exe");
    // Slashes, "?" and "#" are escaped, so the version can neither climb out of the folder nor
    // start a query. In the case above, the space becomes an underscore.
    EXPECT_EQ (addresses.getInstaller ("/../x?y#", macOS),
               "https://example.com/downloads/mac/Korvex_Universal_Mac_Installer_v%2F..%2Fx%3Fy%23.pkg");
    EXPECT_EQ (addresses.getInstaller ("3.2.0", gnuLinux), "https://example.com/pages/korvex");
}

TEST_F (VersionChecker, KnowsNoVersionUntilTheServerHasNamedOneAndThenKeepsIt)
{
    auto info = check();
    EXPECT_EQ (info.installedVersion, "3.1.2 2025.12");
    EXPECT_EQ (info.getUpdateState(), UpdateState::noLatestVersion);
    EXPECT_EQ (info.changelog, "There was an error getting the changelog from the update server.");

    server.publish ("3.2.0");
    server.publishChangelog ("Short", "Long");
    info = check();
    EXPECT_EQ (info.latestVersion + info.lastUpdateSummary + info.changelog, "3.2.0ShortLong");
    EXPECT_EQ (server.http.getRequests().back().getHeader ("content-type"), "application/json");

    // A status other than 200, an array and a page that is no JSON each leave the known version
    // alone. The "{}" further down is a proper answer that names no version, and that clears it.
    for (const auto& reply : { standin::Reply { 201, R"({"version":"9"})" }, { 200, "[]" }, { 200, "<html>" } })
    {
        server.answerVersion (reply);
        EXPECT_EQ (check().latestVersion, "3.2.0") << reply.body;
    }

    server.answerVersion ({ 200, "{}" });
    EXPECT_EQ (check().getUpdateState(), UpdateState::noLatestVersion);
}

TEST_F (VersionChecker, ALateListenerIsAnsweredWithoutANewCheck)
{
    check();
    checker->removeListener (this);
    open();

    // The count was not cleared: one result came from check(), the second is the answer to the
    // listener added again.
    EXPECT_TRUE (support::pumpUntil ([&] { return numResults == 2; }));
    EXPECT_EQ (server.countChecks(), 1u);
}

TEST_F (VersionChecker, ARunningCheckIsNotRepeatedAndEndsWithTheChecker)
{
    // The reply does not come, so the check is still running when it is asked for again and when
    // the checker is dropped. The final count takes in all paths, so the changelog was not
    // requested either.
    server.answerVersion (standin::Reply::stalled());
    open();
    ASSERT_TRUE (support::pumpUntil ([&] { return server.countChecks() == 1; }));

    checker->asyncRefresh();
    checker.reset();
    EXPECT_EQ (server.http.getRequests().size(), 1u);
}
} // namespace
