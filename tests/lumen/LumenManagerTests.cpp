/*
 * Drives the gate that lets an action run for a logged-in user, and compares what the user sees as
 * one line of text. ScriptedDialogs answers each dialog at once and in the same call, so tryAction
 * can read the whole course when ensureUserIsLogged returns. Routes added to the server override
 * its normal answers until they are removed. The last test leaves the scripted dialogs out and
 * meets a real alert window.
 */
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
        // Runs between the job and its completion, the moment at which the world may have changed
        // under the gate.
        duringJob();
        onDone();
    }

    void askForUserName (juce::Component&, const juce::String&,
                         std::function<void (const juce::String&)> onSave) override
    {
        shown.add ("prompt");

        // With no names left the prompt closes without an answer, which counts as cancelling. The
        // name is taken off the list before onSave runs, because a refused name leads straight
        // back here for the next one.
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
    /** What the user sees, ending in "action" when the action runs, and in "given up" when the gate drops it. */
    juce::String tryAction (bool promptForUserName, const juce::StringArray& names = {})
    {
        auto owned = std::make_unique<ScriptedDialogs>();
        // The manager takes over the dialogs, and this reference lasts until the next call
        // replaces them.
        auto& dialogs = *owned;
        dialogs.names = names;
        dialogs.duringJob = duringJob;

        manager->setLoginDialogs (std::move (owned));
        manager->ensureUserIsLogged (
            *parent, [&] { dialogs.shown.add ("action"); }, promptForUserName, [&] { dialogs.shown.add ("given up"); });
        return dialogs.shown.joinIntoString (" > ");
    }

    std::unique_ptr<juce::Component> parent = std::make_unique<juce::Component>();
    std::function<void()> duringJob = [] {};
};
} // namespace

TEST_F (Gate, AnActionRunsOnlyForAUserWhoIsLoggedIn)
{
    restart();
    EXPECT_EQ (tryAction (true), "Please log-in through the account section first. > given up");

    signIn (mara);
    EXPECT_EQ (tryAction (true), "action");

    // After 58 minutes the login has to be renewed. The clock then stands still, so the attempts
    // below meet the same need until one succeeds.
    advance (58 * 60'000);
    server.route ("POST", "/account/renew", jsonReply ({ { "detail", "Suspended" } }, 403));
    EXPECT_EQ (tryAction (true), "Authenticating > Suspended > given up");
    server.removeLastRoute();

    // The renewal now passes and the exchange's own login fails. Without a detail in the reply a
    // general text is shown.
    server.route ("POST", "/v1/login", Reply { 401 });
    EXPECT_EQ (tryAction (true), "Authenticating > Login failed > given up");
    server.removeLastRoute();

    EXPECT_EQ (tryAction (true), "Authenticating > action");
    // The login that has just succeeded is still good, so no request is shown.
    EXPECT_EQ (tryAction (true), "action");

    advance (58 * 60'000);
    // The window disappears while the login is running: the action must be dropped, not run
    // against a deleted component. No tryAction may follow, since it dereferences the parent.
    duringJob = [this] { parent.reset(); };
    EXPECT_EQ (tryAction (true), "Authenticating > given up");
}

TEST_F (Gate, ANewAccountIsAskedForAUserNameUntilOneIsAccepted)
{
    startAs ("new@example.com");
    EXPECT_EQ (tryAction (false), "Authenticating > given up");
    EXPECT_EQ (tryAction (true), "Authenticating > prompt > given up");

    server.route ("POST", "/v1/register", jsonReply ({ { "detail", "Closed" } }, 403));
    // A refusal that isn't about the name ends the attempt, so the second name is never typed.
    EXPECT_EQ (tryAction (true, { "newcomer", "unused" }),
               "Authenticating > prompt > Authenticating > Closed > given up");
    server.removeLastRoute();

    // The empty name is turned down without a request, hence no "Authenticating" after it. The
    // taken one is known only after asking the service.
    EXPECT_EQ (tryAction (true, { "", "mara_vale", "newcomer" }),
               "Authenticating > prompt > Please enter user name > prompt > Authenticating > This user name is taken."
               " > prompt > Authenticating > profile > action");

    restart();
    // The restart cleared the sessions and the list of requests, so the name must have come from
    // the files of the home folder and not from a new login.
    EXPECT_EQ (countRequests ("/v1/login"), 0u);
    EXPECT_EQ (LumenSession::getDisplayUserName(), "newcomer");
    EXPECT_EQ (tryAction (true), "action");
}

TEST_F (Gate, ASignedOutUserIsToldBeforeTheExchangeHasPutInItsDialogs)
{
    restart();
    bool gaveUp = false, ran = false;
    manager->ensureUserIsLogged (
        *parent, [&] { ran = true; }, true, [&] { gaveUp = true; });

    juce::AlertWindow* alert = nullptr;
    // The alert opens through the message loop. The assertion also guards the pointer used below.
    ASSERT_TRUE (support::pumpUntil (
        [&]
        {
            alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return alert != nullptr;
        }));
    EXPECT_EQ (alert->getName(), "Error");
    EXPECT_TRUE (alert->getDescription().endsWith ("Please log-in through the account section first."));
    // Checked while the alert is still open: giving up doesn't wait for the user to dismiss it.
    EXPECT_TRUE (gaveUp);
    EXPECT_FALSE (ran);
    alert->exitModalState (0);
    // Lets the end of the modal state be handled while the fixture still exists. The alert pointer
    // must not be used after this.
    support::pumpPendingMessages();
}
