/*
 * Drives the settings popup through its boxes and buttons and checks the processor's session
 * metadata, the editor's size and the shown texts. It tests both directions: a chosen item must
 * reach the stored value, and a stored value must reach its box after reopen(). The popup starts
 * as a hidden child of an editor on the desktop, so a test shows it before using it. Effects that
 * arrive later are awaited with pumpUntil().
 */
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/keys/SessionKeys.h"
#include "platform/Opener.h"
#include "support/ScratchHome.h"
#include "support/views/ViewTest.h"
#include "ui/settings/AudioAnalyzerSettingsComponent.h"
#include "ui/settings/PluginSettingsComponent.h"

namespace
{
struct Editor : Halden::juce_ext::AudioApplicationEditor, EditorRoot
{
    explicit Editor (juce::AudioProcessor& owner) : AudioApplicationEditor (owner, "Editor")
    {
        setDesignSize (1600, 952);
    }
};

struct PluginSettings : support::ViewTest, juce::ChangeListener
{
    PluginSettings()
    {
        support::showOnDesktop (editor);
        editor.addChildComponent (popup);
        popup.addChangeListener (this);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++numChanges; }

    void reopen()
    {
        // JUCE ignores setVisible() when the state stays the same, so a popup that is already
        // shown has to be hidden first to notice that it opens again.
        popup.setVisible (false);
        popup.setVisible (true);
    }

    // The search result is dereferenced at once, so the title has to match a box in the popup.
    juce::ComboBox& getBox (const char* title) { return *support::findByText<juce::ComboBox> (popup, title); }

    void choose (const char* title, const char* item)
    {
        support::click (getBox (title));
        // A failed ASSERT_TRUE leaves this helper but not the test that called it, which carries
        // on with its own checks.
        ASSERT_TRUE (support::chooseMenuItem (item));
        support::pumpPendingMessages();
    }

    const support::ScratchHome home;
    KorvexProfilerAudioProcessor application;
    // The editor refers to the application and the popup to both, so this order of declaration
    // lets each outlive what depends on it.
    Editor editor { application };
    PluginSettingsComponent popup { application, editor, "Settings" };
    int numChanges = 0;
};

TEST_F (PluginSettings, EachBoxStoresWhatItNames)
{
    // Each row holds the box title, its initial text, the item to choose, the metadata key and the
    // number stored for it. That number need not be the one in the text: "120 Hz" is stored as
    // 120, but "5 (Large)" as 16384 and "Forever" as 999999.
    const std::tuple<const char*, const char*, const char*, const char*, int> rows[] = {
        { "Window Size", "2", "5 (Large)", "AnalyzerWindowSize", 16384 },
        { "Window Type", "Rectangular", "Kaiser", "AnalyzerWindowType", 6 },
        { "Peak Hold Time", "1 s", "Forever", "AnalyzerPeakHoldTime", 999999 },
        { "Averaging Time", "500 ms", "Off", "AnalyzerAveragingTime", 1 },
        { "Analyzer Stereo", "Average", "Separate", "AnalyzerStereoMode", 2 },
        { "Refresh Rate", "30 Hz", "120 Hz", "AnalyzerRefreshRate", 120 },
    };

    reopen();
    support::renderToPng (popup, "plugin-settings");

    for (const auto& [title, initial, item, key, stored] : rows)
    {
        // Starts the count afresh for each row, since one choice has to send one change message;
        // without this the second row would begin at 1.
        numChanges = 0;
        EXPECT_EQ (getBox (title).getText(), initial);
        choose (title, item);
        EXPECT_TRUE (support::pumpUntil ([&] { return numChanges == 1; }));
        EXPECT_EQ (application.getSessionMetadata (key), stored);
    }

    // This panel is built after the choices were made in the popup, so it can show "Forever" only
    // by reading the stored value.
    AudioAnalyzerSettingsComponent panel (application, "Panel");
    EXPECT_TRUE (support::getShownTexts (panel).contains ("Forever"));
    support::renderToPng (panel, "analyser-settings");
}

TEST_F (PluginSettings, TheSizeFollowsTheStoredScaleAndResizesTheEditor)
{
    for (const auto& [scale, name] : { std::pair { 0.5, "Small" }, { 0.6, "Medium" }, { 1.3, "Large" } })
    {
        application.setSessionMetadata (SessionKeys::guiScalingFactor, scale);
        reopen();
        EXPECT_EQ (getBox ("Plugin Size").getText(), name);
    }

    choose ("Plugin Size", "Small");
    // The design size of 1600 by 952 at a scale of 0.5 gives 800 by 476. The popup has to move
    // along to the new centre, (400, 238).
    EXPECT_TRUE (support::pumpUntil ([&] { return editor.getLocalBounds() == juce::Rectangle (800, 476); }));
    EXPECT_EQ (popup.getBounds().getCentre(), juce::Point (400, 238));
}

TEST_F (PluginSettings, AnUnusableStoredValueShowsNoSelection)
{
    // Opening once with the initial values gives the boxes a selection, such as "30 Hz", so the
    // empty texts below show that a bad value clears it.
    reopen();
    application.setSessionMetadata (SessionKeys::guiScalingFactor, "big");
    application.setSessionMetadata (SessionKeys::analyzerWindowSize, nlohmann::json::array());
    application.setSessionMetadata (SessionKeys::analyzerRefreshRate, 31);
    reopen();

    for (const auto* title : { "Plugin Size", "Window Size", "Refresh Rate" })
        EXPECT_EQ (getBox (title).getText(), "");

    // Showing no selection must not write anything back: the 31, which matches no item, is still
    // stored.
    EXPECT_EQ (application.getSessionMetadata (SessionKeys::analyzerRefreshRate), 31);
}

TEST_F (PluginSettings, TheManualOpensOrIsReportedMissingAndEscapeCloses)
{
    popup.enterModalState (true);
    support::clickButton (popup, "User Manual");
    EXPECT_EQ (support::answerAlert ("OK"), "Error: Manual not found, please reinstall the plug-in");

    juce::String opened;
    platform::setOpener (
        [&] (const std::string& target)
        {
            opened = target;
            return true;
        });

    // With the manual in place, the same button has to open it instead of raising the alert.
    getUserManualFile().create();
    support::clickButton (popup, "User Manual");
    // The lambda refers to a local variable of this test, so it is taken out before that variable
    // goes.
    platform::setOpener ({});
    EXPECT_EQ (opened, getUserManualFile().getFullPathName());

    support::pressKey (popup, juce::KeyPress::escapeKey);
    EXPECT_TRUE (support::pumpUntil ([&] { return ! popup.isCurrentlyModal (false); }));
}
} // namespace
