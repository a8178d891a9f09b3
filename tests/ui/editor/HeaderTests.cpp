/*
 * Works the header's buttons and menus and compares what it shows with the state of the processor.
 * The fixture opens the editor at once; a test then clicks a button by its text, picks a menu item
 * and calls tick before it reads the header again. Tests that need another bus layout or pack
 * state change the processor first and open the editor anew.
 */
#include "korvex/presets/PresetFixtures.h"
#include "ui/editor/EditorTest.h"

using namespace support;

namespace
{
class Header : public EditorTest
{
protected:
    Header() { open(); }

    HeaderComponent& header() { return find<HeaderComponent>(); }

    void choose (const juce::String& button, const juce::String& item)
    {
        clickButton (header(), button);
        ASSERT_TRUE (chooseMenuItem (item)) << item;
        tick();
    }

    // Gives the second and third label of the profile display, as in "Pack/Bright". For a trace
    // the first part is its user name, as in "mara/Desk". Pending messages run first, so that a
    // change still in the queue is shown.
    juce::String getProfileTexts()
    {
        pumpPendingMessages();
        const auto labels = findChildren<juce::Label> (header().getProfileDisplay());
        return labels[1]->getText() + "/" + labels[2]->getText();
    }
};
} // namespace

TEST_F (Header, TheRoutingIsOneUndoStep)
{
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingMono);
    tick();
    // Setting the routing directly leaves nothing to undo, so the step undone below can only be
    // the menu choice.
    EXPECT_FALSE (getByText<juce::Button> (header(), "Undo").isEnabled());

    choose ("Routing", "Mono/Stereo");
    EXPECT_EQ (processor.getRoutingMode(), RoutingMode::monoToStereo);
    EXPECT_TRUE (getShownTexts (header()).contains ("M/St"));

    clickButton (header(), "Undo");
    tick();
    EXPECT_FALSE (getShownTexts (header()).contains ("M/St"));

    clickButton (header(), "Redo");
    EXPECT_EQ (processor.getRoutingMode(), RoutingMode::monoToStereo);
}

TEST_F (Header, ARoutingChoiceSurvivesATickBeforeItsNotification)
{
    // By default a JUCE combo box tells its listeners through a message, so the tick comes before
    // the processor hears of the choice. A tick that copied the processor's routing back into the
    // box would lose it.
    getChild<juce::ComboBox> (header()).setSelectedItemIndex (1);
    tick();
    EXPECT_EQ (processor.getRoutingMode(), RoutingMode::monoToStereo);
}

TEST_F (Header, AMonoBusOffersOnlyMonoAndLeavesTheStoredRoutingAlone)
{
    close();
    // The stored routing is one that a mono bus cannot offer. The header has to show Mono and
    // still leave the stored value as it is.
    processor.setProgramMetadata (ProgramKeys::routing, ProgramValues::routingStereo);
    ASSERT_TRUE (processor.setBusesLayout ({ { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } }));
    plugin.prepare (sampleRate, blockSize);
    plugin.setFullChain();
    open();
    plugin.playSine (1000.0, 0.5, 0.2);
    tick();

    EXPECT_TRUE (getShownTexts (header()).contains ("Mono"));
    EXPECT_EQ (processor.getProgramMetadata (ProgramKeys::routing), ProgramValues::routingStereo);

    const auto meters = findChildren<VectorVerticalMeter> (find<ModuleMetersAndLevels>());
    // Without this check, two silent meters would pass the comparison that follows.
    EXPECT_GT (meters[0]->getDisplayedLevel(), 0.0f);
    EXPECT_EQ (meters[1]->getDisplayedLevel(), meters[0]->getDisplayedLevel());
    EXPECT_EQ (meters[3]->getDisplayedLevel(), meters[2]->getDisplayedLevel());

    clickButton (header(), "Routing");
    EXPECT_EQ (getMenuItems().joinIntoString (","), "Mono");
}

TEST_F (Header, SavesOverAPresetOnlyWhenItIsStoredAndChanged)
{
    auto& presets = processor.bankStore->getUserPresetsManager();
    ASSERT_EQ (presets.saveProgram (makeProgram (0.25f), "Mine", "Warm"), "");
    editor->loadPreset ({ ProgramType::userPreset, "Mine", "Warm" });

    clickButton (header(), "Save");
    EXPECT_EQ (getMenuItems().joinIntoString (","), "Save,Save As New Preset,Create Preset Folder");
    // The preset has not been changed since it was loaded, so its entry is listed but cannot be
    // chosen. The menu stays open after that and has to be dismissed by hand.
    EXPECT_FALSE (chooseMenuItem ("Save"));
    juce::PopupMenu::dismissAllActiveMenus();
    tick();

    // Moving the first parameter from 0.25 to 0.75 makes the entry available, and the same 0.75
    // must be found in the stored preset afterwards.
    plugin.set (0, 0.75f);
    choose ("Save", "Save");
    EXPECT_EQ (answerAlert ("Save"), "Save: Would you like to replace your currently saved preset?");
    EXPECT_EQ (presets.findProgram ("Mine", "Warm")->getParameterValue (0), 0.75f);
}

TEST_F (Header, ATraceIsSavedAsNewAmongTheTraces)
{
    auto trace = makeProgram (0.25f, ProgramValues::signalChainPreset);
    trace.setUserName ("mara");

    auto& traces = processor.bankStore->getUserTracesManager();
    ASSERT_EQ (traces.saveProgram (trace, "Mine", "Desk"), "");
    editor->loadPreset ({ ProgramType::userTrace, "Mine", "Desk" });
    EXPECT_EQ (getProfileTexts(), "mara/Desk");

    choose ("Save", "Save As New Trace");
    EXPECT_TRUE (editor->getPresetTabs().getPanel (ProgramType::userTrace).isShowing());

    ASSERT_NE (waitForAlert(), nullptr);
    // Nothing is typed, so the return key accepts the name as it stands. The copy lands in "Mine",
    // the folder of the loaded trace.
    pressKey (*editor, juce::KeyPress::returnKey);
    EXPECT_TRUE (pumpUntil ([&] { return traces.containsProgram ("Mine", "New Trace"); }));
}

TEST_F (Header, StepsThroughTheProfilesOfAnInstalledPack)
{
    EXPECT_EQ (getProfileTexts(), "Default/Default");
    EXPECT_FALSE (getByText<juce::Button> (header(), "->").isEnabled());

    processor.profilesManager->loadPackFile (
        writeInstalledPack ({ makeProgramDocument ("Bright", 0.5), makeProgramDocument ("Dark", 0.5) }));
    ASSERT_TRUE (processor.loadProfileByName ("Pack", "Bright").ok);
    EXPECT_EQ (getProfileTexts(), "Pack/Bright");

    clickButton (header(), "Show Pack");
    tick();
    EXPECT_TRUE (editor->getPackBrowser().isShowing());

    clickButton (header(), "->");
    EXPECT_TRUE (pumpUntil ([this] { return getProfileTexts() == "Pack/Dark"; }));
    tick();
    renderToPng (*editor, "editor-pack");
}

TEST_F (Header, APackThatIsStillDownloadingCountsAsNotInstalled)
{
    const auto packFile = writeInstalledPack ({ makeProgramDocument ("Bright", 0.5) });
    // Without its "files" folder the pack does not count as installed, although its pack file can
    // be loaded.
    ASSERT_TRUE (packFile.getSiblingFile ("files").deleteRecursively());

    // The request shares ownership of the event, so the event lives as long as the request can
    // still wait for it.
    const auto serverAnswers = std::make_shared<juce::WaitableEvent>();
    const auto requestAddress = [serverAnswers] (const std::string&)
    {
        // Holds the download open so that the status stays at installing during the checks. The
        // limit of 60000 ms ends the wait even if no signal comes.
        serverAnswers->wait (60000);
        return PackDownloadSource::Answer {};
    };

    auto& packs = *processor.profilesManager;
    packs.setDownloadSource ({ requestAddress });
    const auto& pack = packs.getPack (packs.loadPackFile (packFile));
    // The profile is named through the metadata instead of being loaded, and the header still has
    // to show that name.
    processor.setProgramMetadata (ProgramKeys::profilePack, "Pack");
    processor.setProgramMetadata (ProgramKeys::profileName, "Bright");
    open();

    EXPECT_EQ (pack.getInstallStatus(), PackInstallStatus::installing);
    EXPECT_EQ (getProfileTexts(), "Pack/Bright");
    EXPECT_FALSE (getByText<juce::Button> (header(), "->").isEnabled());
    // Releases the waiting request, which could otherwise hold on for the rest of its minute.
    serverAnswers->signal();
}

TEST_F (Header, TheSettingsPopupStaysCentredAndGoesWithTheEditor)
{
    clickButton (header(), "Settings");
    auto& popup = header().getSettingsPopup();
    EXPECT_TRUE (popup.isCurrentlyModal());

    editor->setSize (1200, 714);
    tick();
    // Half of 1200 by 714 is (600, 357), so the popup must have moved with the new size.
    EXPECT_EQ (popup.getBounds().getCentre(), juce::Point (600, 357));
    renderToPng (*editor, "editor-settings");

    click (popup.closeButton);
    EXPECT_TRUE (pumpUntil ([&] { return ! popup.isVisible(); }));

    // Now the popup is still modal when the editor closes. JUCE keeps modal components in one list
    // for the whole process, so one left behind would block the input of later windows.
    clickButton (header(), "Settings");
    close();
    pumpPendingMessages();
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
}
