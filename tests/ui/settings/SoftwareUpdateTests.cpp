/*
 * Runs the update page and its sidebar entry against a test server and checks the page and badge
 * for each kind of answer. A test prepares the server first and then calls open(), which builds
 * both components anew and shows the page modally. The answer arrives later, so tests wait for a
 * text before they look at the rest. Links that the page opens land in a string instead of a
 * browser.
 */
#include "korvex/settings/UpdateServer.h"
#include "platform/Opener.h"
#include "support/views/ViewTest.h"
#include "ui/look/styles/DialogComponentsLookAndFeel.h"
#include "ui/settings/SoftwareUpdateSidebarComponent.h"
#include "ui/settings/SoftwareUpdateViewComponent.h"

namespace
{
struct SoftwareUpdate : support::ViewTest
{
    SoftwareUpdate()
    {
        platform::setOpener (
            [this] (const std::string& link)
            {
                opened = link;
                return true;
            });
    }

    // The opener is kept outside the fixture and captures it, so it must be cleared before the
    // fixture goes.
    ~SoftwareUpdate() override { platform::setOpener ({}); }

    /** With a new checker, as in a process's first editor. */
    void open()
    {
        // Both components go before either is rebuilt, because one left alive could keep the
        // earlier checker in use.
        page.reset();
        entry.reset();
        page.emplace();
        entry.emplace().setSize (194, 35);
        page->setLookAndFeel (DialogComponentsLookAndFeel::getSharedInstance());
        page->setAlwaysOnTop (true);
        window.addChildComponent (*page);
        page->enterModalState (true);
    }

    bool shows (const juce::String& text) { return support::getShownTexts (*page).contains (text); }
    bool waitFor (const juce::String& text)
    {
        return support::pumpUntil ([&] { return shows (text); });
    }

    UpdateServer server;
    support::SilentProcessor processor;
    // The page becomes a child of this window without being owned by it. Declared later, it is
    // destroyed first and never outlives its parent.
    support::ViewWindow window { processor };
    std::optional<SoftwareUpdateViewComponent> page;
    std::optional<SoftwareUpdateSidebarComponent> entry;
    std::string opened;
};

TEST_F (SoftwareUpdate, EachAnswerOfTheServerHasItsPage)
{
    struct Case
    {
        const char *name, *body, *title, *button, *badge;
        int height;
        bool hasChangelog;
    };

    // The versions probe the comparison. As plain text 3.1.10 would sort before 3.1.2, but by
    // numbers it is newer. The "equal" and "beta" answers differ just in the part after the space,
    // which is enough to change the page.
    const Case cases[] = {
        { "equal", R"({"version":"3.1.2 2025.12"})", "No new updates available", "Check For Updates", "", 252, true },
        { "newer", R"({"version":"3.1.10"})", "A new Korvex is available", "Update for free", "Update available!", 256,
          true },
        { "beta", R"({"version":"3.1.2"})", "Beta Version", "Downgrade", "Beta version", 270, true },
        { "broken", "<html>", "Connection Error", "Check For Updates", "", 234, false },
    };

    // An empty changelog keeps the page at the heights in the table; a summary would make it
    // taller.
    server.publishChangelog ("", "");

    for (const auto& expected : cases)
    {
        SCOPED_TRACE (expected.name);
        server.answerVersion ({ 200, expected.body });
        open();

        ASSERT_TRUE (waitFor (expected.title));
        EXPECT_TRUE (shows (expected.button));
        EXPECT_EQ (shows ("View the full changelog"), expected.hasChangelog);
        EXPECT_EQ (page->getHeight(), expected.height);
        EXPECT_EQ (page->getBounds().getCentre(), window.getLocalBounds().getCentre());
        // The badge belongs to a separate component, so it is awaited too instead of being read as
        // soon as the page is ready.
        EXPECT_TRUE (support::pumpUntil ([&] { return entry->getBadgeText() == expected.badge; }));

        support::renderToPng (*page, juce::String ("update-") + expected.name);
        support::renderToPng (*entry, juce::String ("update-entry-") + expected.name);
    }
}

TEST_F (SoftwareUpdate, AnUnreachableServerIsAConnectionError)
{
    // Points the check at a local port where no server is expected to listen, and does so before
    // open() so that the check finds it.
    getServiceUrlFile().replaceWithText ("http://127.0.0.1:1");
    open();
    EXPECT_TRUE (waitFor ("Connection Error"));
    EXPECT_TRUE (shows ("-"));
}

TEST_F (SoftwareUpdate, AnUpdateLeadsToItsChangelogAndItsInstaller)
{
    server.publish ("3.2.0");
    server.publishChangelog ("A lighter load on the processor.\nThe browsers open faster.", "All the details");
    open();
    ASSERT_TRUE (waitFor ("What's new:"));
    // The same page is 256 high without a summary, as the table above has it, so a height over 288
    // shows that the summary has been given room.
    EXPECT_GT (page->getHeight(), 256 + 32);
    support::renderToPng (*page, "update-summary");

    support::clickButton (*page, "View the full changelog");
    EXPECT_TRUE (shows ("All the details"));
    support::renderToPng (*page, "update-changelog");

    support::clickButton (*page, "Back");
    page->setScale (0.5);
    support::renderToPng (*page, "update-small");
    support::clickButton (*page, "Update for free");
    // The link must come from the test server; the rest of it is left open.
    EXPECT_TRUE (opened.starts_with (server.http.getAddress()));

    EXPECT_EQ (window.getNumChildComponents(), 2) << "the page and its dimmer";
    support::clickButton (*page, "Close");
    EXPECT_FALSE (page->isVisible() || page->isCurrentlyModal (false));
    // Closing removes the dimmer but only hides the page, which stays a child until the fixture
    // destroys it. That takes the count from 2 to 1.
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST_F (SoftwareUpdate, OnlyTheProgressShowsDuringACheck)
{
    // A stalled reply keeps the check under way, so the page can be examined straight after open()
    // without waiting.
    server.answerVersion (standin::Reply::stalled());
    open();

    const auto shown = support::findChildren (*page);
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_NE (dynamic_cast<juce::ProgressBar*> (shown.front()), nullptr);
    support::renderToPng (*page, "update-checking");
}
} // namespace
