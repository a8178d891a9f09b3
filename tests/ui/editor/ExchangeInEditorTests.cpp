/*
 * Opens the exchange window inside the plug-in's real editor and walks through it by the texts on
 * its buttons. The fixture holds the service, writes its address to a file and then builds
 * processor and editor, in that order. The helpers wait for a text before they click, so a test
 * reads as the path a user takes. Sessions are cleared before and after each test, so that a
 * sign-in does not carry over from one to the next.
 */
#include "exchange-standin/product/ProductContent.h"
#include "korvex/product/ProductFolders.h"
#include "korvex/product/PrototypeProgram.h"
#include "lumen/ExchangeFixture.h"
#include "ui/editor/EditorTest.h"
#include "ui/exchange/items/LumenItem.h"
#include "ui/exchange/profiles/UserProfileComponent.h"

using namespace exchange_test;
using namespace support;

namespace
{
using View = LumenMainComponent::ExchangeViewType;

/** The real editor at its smallest size, with a plug-in that is pointed at the stand-in service. */
class ExchangeInEditor : public ViewTest
{
protected:
    ExchangeInEditor()
    {
        clearSessions();
        getServiceUrlFile().create();
        // The address is in the file before the processor exists, so whatever reads it while the
        // plug-in is built already finds this service.
        getServiceUrlFile().replaceWithText (service.getAddress());

        processor = std::make_unique<KorvexProfilerAudioProcessor> (createProductUserInterface());
        processor->setSessionMetadata (SessionKeys::guiScalingFactor, 0.5);
        editor.reset (dynamic_cast<KorvexProfilerAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        showOnDesktop (*editor);
    }

    ~ExchangeInEditor() override
    {
        // JUCE wants the processor to forget its active editor before that editor is destroyed.
        // The editor uses the processor, so it goes first.
        processor->editorBeingDeleted (editor.get());
        editor.reset();
        processor.reset();
        // Members outlive this body, so messages left over from the teardown still run while the
        // service and the home exist.
        pumpPendingMessages();
        clearSessions();
    }

    template <typename View>
    View& find() const
    {
        // Hidden components count too, since the tests also ask for the exchange window while it
        // is invisible.
        return getChild<View> (*editor, Search::includeHidden);
    }

    LumenMainComponent& window() const { return find<LumenMainComponent>(); }

    void signIn() const { ASSERT_EQ (processor->lumenManager.getAccountTokenProvider().signIn (tom, "secret"), ""); }

    /** Waits until something shows the text, and no progress window covers it. Throws when that does not happen. */
    template <typename Type = juce::Component>
    Type& waitFor (const juce::String& text) const
    {
        const auto find = [&] { return findByText<Type> (*editor, text); };

        // The text is looked up once more after the progress windows have gone, because the
        // component that showed it may have been replaced in the meantime.
        if (! pumpUntil (find) || ! waitForProgressWindows() || find() == nullptr)
            throw std::runtime_error ("Nothing shows \"" + text.toStdString() + "\"");

        return *find();
    }

    /** The button must lie within the editor, and within everything between the two. */
    void choose (const juce::String& text) const
    {
        auto& button = waitFor<juce::Button> (text);

        // Screen bounds give parents at different depths, and under different scales, one
        // coordinate system to be compared in.
        for (auto* parent = button.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
            EXPECT_TRUE (parent->getScreenBounds().contains (button.getScreenBounds())) << text;

        click (button);
    }

    void openEntry (const juce::String& title) const { click (waitFor<CustomConcertinaPanel::PanelHeader> (title)); }

    // The order of these members matters: home and service are built first and destroyed last,
    // around the processor and the editor.
    const ScratchHome home;
    standin::ExchangeService service { standin::makeProductContent() };
    std::unique_ptr<KorvexProfilerAudioProcessor> processor;
    std::unique_ptr<KorvexProfilerAudioProcessorEditor> editor;
};
} // namespace

TEST_F (ExchangeInEditor, MyProfileLeadsThroughTheWholeSignUpAndOutAgain)
{
    openEntry ("My Profile");
    // The OK comes up when nobody is signed in. It returns below after signing out, while the
    // tests that sign in first do not meet it.
    choose ("OK");
    waitFor ("Sign in");
    getAlert ("Account").getTextEditor ("Address")->setText ("nora@example.com");
    getAlert ("Account").getTextEditor ("Password")->setText ("secret");
    choose ("Sign in");

    waitFor ("Save username");
    typeText (*editor, "nora_north");

    // Each text has to appear after the click on the one before it. A page that does not lead on
    // makes waitFor throw, which fails the test.
    for (const auto* text : { "Save username", "Skip", "Start earning", "Scroll to Bottom", "Exit Settings",
                              "0 Followers", "Close User Profiles List", "Back" })
        choose (text);

    waitFor<LumenItem> ("Smooth Guitar");

    // On the landing view, the entry that opened the window closes it.
    openEntry ("My Profile");
    ASSERT_TRUE (pumpUntil ([&] { return ! window().isVisible(); }));

    // The window was closed just above, so this click opens it again. Confirming the sign-out then
    // has to close it without another click.
    openEntry ("My Profile");
    choose ("Sign out");
    choose ("Yes");
    ASSERT_TRUE (pumpUntil ([&] { return ! window().isVisible(); }));

    openEntry ("Discover");
    choose ("OK");
    EXPECT_EQ (findChild<LumenItem> (window()), nullptr);
}

TEST_F (ExchangeInEditor, TheLibrarysMenuUploadsATrace)
{
    signIn();
    auto program = getPrototypeProgram();
    program.setMetadataValue (ProgramKeys::tracerPresetType, ProgramValues::signalChainPreset);
    ASSERT_EQ (processor->bankStore->getManager (ProgramType::userTrace).saveProgram (program, "Rack", "Glue"), "");

    editor->togglePresetTabs (1);
    ASSERT_TRUE (pumpUntil ([&] { return findChild<juce::TableListBox> (find<PresetTabsComponent>()) != nullptr; }));
    auto& table = getChild<juce::TableListBox> (find<PresetTabsComponent>());
    // With true, the cell's position is relative to the table itself, which is the component that
    // gets the click.
    rightClick (table, table.getCellPosition (2, 0, true).getCentre());
    ASSERT_TRUE (chooseMenuItem ("Upload to Discover"));
    EXPECT_EQ (answerAlert ("OK"), "Success: Trace uploaded successfully.");

    // The success message alone proves little, so the trace must also come back from the service
    // as an item of the profile.
    openEntry ("My Profile");
    waitFor<LumenItem> ("Glue");
}

TEST_F (ExchangeInEditor, AProfileOpensOverAnyViewAndHasAWayBack)
{
    signIn();

    // As the quick search does: first before the window has had any view, then over the pack browser.
    for (const auto* name : { "mara_vale", "june_tapes" })
    {
        window().setVisible (true);
        window().showUserProfile (name);
        EXPECT_EQ (waitFor<UserProfileComponent> (juce::String ("User Profile - ") + name).getUser().name, name);

        choose ("Back");
        EXPECT_EQ (window().getCurrentView(), View::home);
        ASSERT_TRUE (waitForProgressWindows());
        // This runs at the end of the pass, so the first profile opens without the pack browser
        // and the second one over it.
        editor->togglePackBrowser();
    }
}

TEST_F (ExchangeInEditor, ExitPresetsAlsoClosesTheExchangeWindow)
{
    signIn();
    openEntry ("My Library");
    openEntry ("My Profile");
    ASSERT_TRUE (pumpUntil ([&] { return window().isVisible(); }));
    ASSERT_TRUE (editor->isPresetTabsVisible());

    // The profile page lies over the button, so it is pressed as the keyboard would.
    getByText<juce::Button> (find<PresetTabsComponent>(), "Exit Presets").triggerClick();
    // JUCE's triggerClick posts a message instead of clicking at once, so nothing has changed
    // until the queue is pumped.
    pumpPendingMessages();
    EXPECT_FALSE (editor->isPresetTabsVisible());
    EXPECT_FALSE (window().isVisible());
    EXPECT_EQ (editor->getLumenViewPage(), ExchangeViews::Page::none);
}
