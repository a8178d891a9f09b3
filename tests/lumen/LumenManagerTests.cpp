#include "lumen/ExchangeFixture.h"

using namespace exchange_test;

namespace
{
/** Notes what is shown, types the given user names in turn and then cancels. */
struct ScriptedDialogs : LumenLoginDialogs
{
    void showError (juce::Component&, const juce::String& text, Callback onDismissed) override
    {
        shown.add (text);

        if (onDismissed)
            onDismissed();
    }

    void runWithProgress (juce::Component&, const juce::String& title, Callback job, Callback onDone) override
    {
        shown.add (title);
        job();
        duringJob();
        onDone();
    }

    void askForUserName (juce::Component&, const juce::String&,
                         std::function<void (const juce::String&)> onSave) override
    {
        shown.add ("prompt");

        if (! names.isEmpty())
            onSave (names.strings.removeAndReturn (0));
    }

    void requestUserInfoEditForSignUp (juce::Component&, Callback continuation) override
    {
        shown.add ("profile");
        continuation();
    }

    juce::StringArray shown, names;
    Callback duringJob = [] {};
};

struct Gate : ExchangeFixture
{
    /** What the user sees, ending in "action" when the action runs. */
    juce::String tryAction (bool promptForUserName, const juce::StringArray& names = {})
    {
        auto owned = std::make_unique<ScriptedDialogs>();
        auto& dialogs = *owned;
        dialogs.names = names;
        dialogs.duringJob = duringJob;

        manager->setLoginDialogs (std::move (owned));
        manager->ensureUserIsLogged (
            *parent, [&] { dialogs.shown.add ("action"); }, promptForUserName);
        return dialogs.shown.joinIntoString (" > ");
    }

    std::unique_ptr<juce::Component> parent = std::make_unique<juce::Component>();
    std::function<void()> duringJob = [] {};
};
} // namespace

TEST_F (Gate, AnActionRunsOnlyForAUserWhoIsLoggedIn)
{
    restart();
    EXPECT_EQ (tryAction (true), "Please log-in through the account section first.");

    signIn (mara);
    EXPECT_EQ (tryAction (true), "action");

    advance (58 * 60'000);
    server.route ("POST", "/account/renew", jsonReply ({ { "detail", "Suspended" } }, 403));
    EXPECT_EQ (tryAction (true), "Authenticating > Suspended");
    server.removeLastRoute();

    server.route ("POST", "/v1/login", Reply { 401 });
    EXPECT_EQ (tryAction (true), "Authenticating > Login failed");
    server.removeLastRoute();

    EXPECT_EQ (tryAction (true), "Authenticating > action");
    EXPECT_EQ (tryAction (true), "action");

    advance (58 * 60'000);
    duringJob = [this] { parent.reset(); };
    EXPECT_EQ (tryAction (true), "Authenticating");
}

TEST_F (Gate, ANewAccountIsAskedForAUserNameUntilOneIsAccepted)
{
    startAs ("new@example.com");
    EXPECT_EQ (tryAction (false), "Authenticating");
    EXPECT_EQ (tryAction (true), "Authenticating > prompt");

    server.route ("POST", "/v1/register", jsonReply ({ { "detail", "Closed" } }, 403));
    EXPECT_EQ (tryAction (true, { "newcomer", "unused" }), "Authenticating > prompt > Authenticating > Closed");
    server.removeLastRoute();

    EXPECT_EQ (tryAction (true, { "", "mara_vale", "newcomer" }),
               "Authenticating > prompt > Please enter user name > prompt > Authenticating > This user name is taken."
               " > prompt > Authenticating > profile > action");

    restart();
    EXPECT_EQ (countRequests ("/v1/login"), 0u);
    EXPECT_EQ (LumenSession::getDisplayUserName(), "newcomer");
    EXPECT_EQ (tryAction (true), "action");
}
