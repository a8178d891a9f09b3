/*
 * Drives the preset panel with simulated clicks, keys, menu choices and typed names, and checks
 * the outcome in the tree, in the processor's current program and on disk. The tests share one
 * fixture, whose helpers find a folder or a row, act on it and mostly run a tick before the next
 * check. Menus and alerts come in pairs of steps: one call opens them, the next answers or
 * dismisses them. Recorders stand in for the uploader and for an action listener, and for JUCE
 * before version 8 a further one notes where the glyphs of a folder's name land.
 */
#include "platform/Opener.h"
#include "ui/browsers/BrowserTest.h"

using namespace support;

namespace
{
constexpr auto optionsButton = "View current preset info / options";

// Takes the place of the panel's uploader, so that an upload ends as a line of text instead of
// going out.
struct RecordingUploader final : PresetUploader
{
    void uploadProgram (ProgramPtr program, juce::Component&, const Options& options) override
    {
        // A program "Rack" uploaded with the hidden option is noted as "Rack hidden", without it
        // as "Rack".
        calls.add (program->getName() + (options.hidden ? " hidden" : ""));
    }

    void uploadFolder (const std::string& name, std::vector<ProgramPtr> programs, juce::Component&,
                       const Options&) override
    {
        // Only the number of programs is kept: a folder "Gear" with three of them is noted as
        // "Gear 3".
        calls.add (name + " " + std::to_string (programs.size()));
    }

    juce::Component& getOptionsForm() override { return form; }
    Options getChosenOptions() const override { return { true, {} }; }

    // Handed out by reference, so it has to live as long as the recorder does.
    juce::Component form;
    juce::StringArray calls;
};

struct RecordingListener final : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    juce::StringArray messages;
};

struct PresetPanel : BrowserTest
{
    void showTab (int index)
    {
        // Index 0 brings up the user presets, index 1 the traces of all three types.
        views->togglePresetTabs (index);
        tick();
    }

    // Found anew at each call through what views holds at that moment, so a test need not keep a
    // reference over a reopened editor.
    UserPresetsTreeView& getTree() const { return getChild<UserPresetsTreeView> (views->tabs); }

    void clickFolder (const char* name, int flags = leftButton)
    {
        // The point lies 300 pixels right of and 25 below the row's top left corner, which is on
        // the folder's bar and clear of the options mark near its right end.
        click (getTree(), getFolder (getTree(), name).getItemPosition (true).getPosition().translated (300, 25), flags);
        tick();
    }

    void chooseForRow (int row, const char* menuItem)
    {
        // No tick follows: where the entry opens an alert, enterName waits for it.
        rightClick (getTree(), getCell (getTree(), 2, row));
        choose (menuItem);
    }

    // Answers the alert that a menu entry or button has just opened. A failed ASSERT leaves this
    // helper only; the test goes on from the call, marked as failed.
    void enterName (const juce::String& name)
    {
        auto* alert = waitForAlert();
        ASSERT_NE (alert, nullptr);
        // Keys go to the component that has the focus, so typing before the name field has it
        // would lose letters.
        ASSERT_TRUE (waitForKeyboardFocus (*alert)) << "the name field never had the keyboard focus";
        typeText (*alert, name);
        answerAlert ("OK");
        tick();
    }

    // Called without a name, it asks about the folder instead of a preset in it.
    bool isOnDisk (ProgramType type, const char* folder, const char* name = "") const
    {
        return getManager (type).getProgramFile (folder, name).exists();
    }

    void load (ProgramType type, const char* folder, const char* name)
    {
        views->loadPreset (type, folder, name, false);
        tick();
    }

    // Sets the first parameter, in the range of 0 to 1 that hosts use. The tests give it values
    // such as 0.75 and 0.125, which a float holds exactly, so they can compare with EXPECT_EQ.
    void setInputLevel (float level) { processor->getParameters()[0]->setValueNotifyingHost (level); }
};
} // namespace

// Follows one preset from its making to its deletion. Each step needs the one before: the rename
// needs the saved file, the move needs the renamed folder.
TEST_F (PresetPanel, MakesRenamesMovesAndDeletesOnDisk)
{
    constexpr auto type = ProgramType::userPreset;
    showTab (0);
    renderToPng (views->tabs, "preset-tabs-empty");

    clickButton (views->tabs, "Create a new folder");
    enterName ("Keys");
    // Far below the one folder there is so far, so the menu is that of the empty area, which
    // offers a new folder.
    rightClick (getTree(), juce::Point (300, 500));
    tick();
    choose ("New Folder");
    // The question mark is dropped from the name, and the new folder becomes the selected one.
    enterName ("Pads?");
    EXPECT_EQ (views->tabs.getPanel (ProgramType::userPreset).getSelectedFolder(), "Pads");

    // The dialog asks for a name only; the preset goes into the selected folder, "Pads".
    clickButton (views->tabs, "Save current preset");
    renderToPng (*window, "preset-add-dialog");
    enterName ("Glass");
    EXPECT_TRUE (isOnDisk (type, "Pads", "Glass"));
    EXPECT_EQ (processor->currentProgram.getName(), "Glass");

    chooseForRow (0, "Rename");
    // "Default" is refused as a preset name. The error has to be answered before the menu can be
    // used again, and the preset is still "Glass" when the second rename starts.
    enterName ("Default");
    EXPECT_TRUE (answerAlert ("OK").startsWith ("Error"));
    chooseForRow (0, "Rename");
    enterName ("Ice");
    // A rename that copied the file would leave the old one behind. That "Ice" exists is shown by
    // the move below.
    EXPECT_FALSE (isOnDisk (type, "Pads", "Glass"));

    clickFolder ("Keys", rightButton);
    choose ("Rename");
    enterName ("Synths");

    chooseForRow (0, "Move Preset To...");
    choose ("Synths");
    EXPECT_TRUE (isOnDisk (type, "Synths", "Ice"));

    clickFolder ("Pads", rightButton);
    choose ("Delete");
    // answerAlert gives back the title and the message joined by a colon, so this checks the
    // wording and agrees to it in one call.
    EXPECT_EQ (answerAlert ("OK"), "Delete Folder: Are you sure you want to delete 'Pads'?");
    tick();
    EXPECT_FALSE (isOnDisk (type, "Pads"));

    // With "Pads" gone, "Ice" in "Synths" is the only preset left, and so it is row 0.
    chooseForRow (0, "Delete");
    answerAlert ("OK");
    EXPECT_FALSE (isOnDisk (type, "Synths", "Ice"));
}

// Every open folder has a list box of its own, and a list box knows only its own selection. The
// panel has to make them act as one list.
TEST_F (PresetPanel, SelectsOneRowInTheWholeTreeAndLoadsOnADoubleClick)
{
    fillLibrary();
    getManager (ProgramType::userPreset).createFolder ("Sketches");
    load (ProgramType::userPreset, "Rock", "Room");
    showTab (0);
    // Loading "Room" may leave its folder open; from an all closed tree, the two clicks below open
    // exactly "Rock" and "Jazz".
    getTree().closeAllFolders();
    tick();
    clickFolder ("Rock");
    clickFolder ("Jazz");

    auto tables = findChildren<juce::TableListBox> (getTree());
    // "Sketches" stays closed and adds no table.
    ASSERT_EQ (tables.size(), 2u);
    // Sorted by their place on the screen, since the search promises no order: tables[0] is that
    // of "Jazz", tables[1] that of "Rock", although "Rock" was opened first.
    std::ranges::sort (tables, {}, &juce::Component::getScreenY);

    // A row of "Rock" is selected first and one of "Jazz" second; the second click must clear the
    // first table's selection and move the selected folder along.
    click (*tables[1], tables[1]->getCellPosition (2, 0, true).getCentre());
    click (*tables[0], tables[0]->getCellPosition (2, 1, true).getCentre());
    EXPECT_EQ (tables[1]->getNumSelectedRows(), 0);
    EXPECT_EQ (views->tabs.getPanel (ProgramType::userPreset).getSelectedFolder(), "Jazz");

    // Row 1 of "Rock" is "Lead 9": compared character by character, "Lead 10" comes before it.
    clickHeart (*tables[1]->getParentComponent(), 1, 1);
    EXPECT_EQ (getManager (ProgramType::userPreset).isProgramFavourited ("Rock", "Lead 9"), true);
    renderToPng (views->tabs, "preset-tabs");

    // The double click loads the first preset of "Jazz" and also swaps the tabs for the full
    // preset browser.
    doubleClick (*tables[0], tables[0]->getCellPosition (2, 0, true).getCentre());
    EXPECT_EQ (processor->currentProgram.getName(), "Smooth Lead");
    EXPECT_FALSE (views->tabs.isVisible());
    EXPECT_TRUE (views->presets.isVisible());
}

TEST_F (PresetPanel, ScrollsWithTheWheelOverATableAndStaysThereAfterAChange)
{
    // Sixty rows make the tree's content taller than its view; with nothing to scroll, the
    // position would stay at 0.
    for (int index = 0; index < 60; ++index)
        store (ProgramType::userPreset, "Rock", "Take " + std::to_string (index));

    showTab (0);
    // A negative turn scrolls down. It must move the viewport of the tree, not get stuck in the
    // table under the pointer.
    turnWheel (getTree(), -1.0f);
    const auto position = getTree().getViewport()->getViewPositionY();
    EXPECT_GT (position, 0);

    // The deletion makes the tree rebuild its rows, which must not throw the view back to the top.
    getManager (ProgramType::userPreset).deleteProgram ("Rock", "Take 3");
    tick();
    EXPECT_EQ (getTree().getViewport()->getViewPositionY(), position);
}

TEST_F (PresetPanel, SavesOverAPresetWithoutDroppingItsHeartAndRevertsAndPastes)
{
    fillLibrary();
    auto& manager = getManager (ProgramType::userPreset);
    load (ProgramType::userPreset, "Jazz", "Warm");
    // Set after the load, so the program in the processor was read before the heart existed. A
    // save that simply wrote that program over the file would drop it.
    manager.setProgramFavourited ("Jazz", "Warm", true);
    showTab (0);

    // A menu closes with the choice made in it, so each option opens it again.
    const auto chooseOption = [this] (const char* menuItem)
    {
        clickButton (views->tabs, optionsButton);
        choose (menuItem);
    };

    RecordingListener panelMessages;
    // The panel keeps a plain pointer to this local listener, which is why it is removed again
    // before the test goes on.
    views->tabs.getPanel (ProgramType::userPreset).addActionListener (&panelMessages);
    setInputLevel (0.75f);
    chooseOption ("Save");
    // Action messages arrive through the message loop. Without a tick before the removal, the
    // check for a message that must not come would prove nothing.
    tick();
    views->tabs.getPanel (ProgramType::userPreset).removeActionListener (&panelMessages);
    EXPECT_EQ (manager.findProgram ("Jazz", "Warm")->getParameterValue (0), 0.75f);
    EXPECT_TRUE (manager.findProgram ("Jazz", "Warm")->isFavourite());
    EXPECT_FALSE (panelMessages.messages.contains ("Program Metadata Change")) << "Only the info dialog sends it";

    // The preset was saved at 0.75. The copy takes 0.125, the revert goes back to 0.75, and the
    // paste brings 0.125 again.
    setInputLevel (0.125f);
    chooseOption ("Copy Settings");
    chooseOption ("Revert");
    EXPECT_EQ (processor->currentProgram.getParameterValue (0), 0.75f);
    chooseOption ("Paste Settings");
    EXPECT_EQ (processor->currentProgram.getParameterValue (0), 0.125f);

    // A second copy takes the values of that moment.
    setInputLevel (0.5f);
    // A clipboard that still held the first copy would give 0.125 after the paste, not 0.5.
    chooseOption ("Copy Settings");
    chooseOption ("Revert");
    chooseOption ("Paste Settings");
    EXPECT_EQ (processor->currentProgram.getParameterValue (0), 0.5f);

    chooseOption ("Factory Defaults");
    EXPECT_EQ (processor->currentProgram.getName(), "Default");
}

TEST_F (PresetPanel, EditsATracesNotesAndKeepsItsCategoryAndItsUnsavedEdits)
{
    fillLibrary();
    load (ProgramType::userTrace, "Gear", "'90s Drive");
    // An edit that is never saved: the stored trace has 0.5 here.
    setInputLevel (0.75f);
    showTab (1);
    renderToPng (views->tabs, "preset-tabs-traces");

    chooseForRow (0, "Edit Preset Info");
    renderToPng (*window, "preset-info-dialog");
    auto* dialog = waitForAlert ("Edit Preset Info");
    ASSERT_NE (dialog, nullptr);
    // Only the notes are changed in the dialog; the category is left alone, and saving must not
    // lose it.
    dialog->getTextEditor ("TraceNotes")->setText ("");
    answerAlert ("Save");

    const auto& stored = *getManager (ProgramType::userTrace).findProgram ("Gear", "'90s Drive");
    EXPECT_EQ (stored.getMetadataText ("TraceNotes"), "");
    EXPECT_EQ (stored.getMetadataText ("TraceCategory"), "Foley");
    // The dialog writes the texts and not the current sound, so the 0.75 from above stays out of
    // the file.
    EXPECT_EQ (stored.getParameterValue (0), 0.5f);
    // The loaded trace takes over the new notes, yet it stays marked as modified, because its 0.75
    // is still unsaved.
    EXPECT_EQ (processor->currentProgram.getMetadataText ("TraceNotes"), "");
    EXPECT_TRUE (processor->currentProgram.isModified());
}

// On disk each of the three trace types has a "Gear" folder of its own; the panel shows them as
// one, so an action on it must reach all three.
TEST_F (PresetPanel, TreatsATraceFolderAsOneAcrossTheThreeTypes)
{
    fillLibrary();
    showTab (1);

    auto& panel = views->tabs.getPanel (ProgramType::userTrace);
    // The panel owns the recorder from here on. The cast further down relies on nobody replacing
    // it.
    panel.uploader = std::make_unique<RecordingUploader>();
    panel.mayUploadForOtherUsers = [] { return true; };

    chooseForRow (1, "Upload to Discover - Advanced");
    answerAlert ("Upload");
    clickFolder ("Gear", rightButton);
    choose ("Upload Folder to Discover");
    // "Gear 3" counts across the types: '90s Drive and the two traces named "Rack".
    EXPECT_EQ (static_cast<RecordingUploader&> (*panel.uploader).calls.joinIntoString ("|"), "Rack hidden|Gear 3");

    std::string revealed;
    // Instead of opening a file manager, the opener notes what it was asked to show and reports
    // success for any target that is not empty.
    platform::setOpener ([&] (const std::string& target) { return ! (revealed = target).empty(); });
    chooseForRow (2, "Show in Explorer");
    // The opener holds a reference to the local string, so it has to be taken out before that goes
    // out of scope.
    platform::setOpener ({});
    EXPECT_TRUE (juce::String (revealed).contains ("Tracer Models")) << revealed;

    clickFolder ("Gear", rightButton);
    choose ("Rename");
    enterName ("Outboard");

    for (const auto type : BrowserLibrary::traceTypes)
        EXPECT_TRUE (isOnDisk (type, "Outboard"));
}

TEST_F (PresetPanel, ListsOneTypesFoldersInByteOrderAndMergedOnesWithoutRegardToCase)
{
    // Made in exactly the reverse of the expected order, so the order of creation cannot pass for
    // a sorted list.
    for (const auto* folder : { "drums", "_Old", "Keys", "Bass" })
        getManager (ProgramType::userPreset).createFolder (folder);

    // One folder in each trace type, so the second half can only pass if the three lists are
    // merged before they are sorted.
    getManager (ProgramType::tracerModel).createFolder ("amps");
    getManager (ProgramType::userTrace).createFolder ("Zither");
    getManager (ProgramType::compressorTrace).createFolder ("_Spare");
    showTab (0);

    const auto getY = [this] (const char* folder)
    { return getFolder (getTree(), folder).getItemPosition (true).getY(); };
    EXPECT_EQ (getFolder (getTree(), "drums").getNumSubItems(), 1) << "An empty folder has its table too";
    // By their first bytes: B is 66, K is 75, the underscore 95 and a small d 100.
    EXPECT_LT (getY ("Bass"), getY ("Keys"));
    EXPECT_LT (getY ("Keys"), getY ("_Old"));
    EXPECT_LT (getY ("_Old"), getY ("drums"));

    // Compared in capitals, so the underscore comes after every letter.
    showTab (1);
    // By bytes "amps" would come last, as a small a is 97.
    EXPECT_LT (getY ("amps"), getY ("Zither"));
    EXPECT_LT (getY ("Zither"), getY ("_Spare"));
}

TEST_F (PresetPanel, DoesNothingForADialogThatOutlivesIt)
{
    fillLibrary();
    showTab (0);
    clickFolder ("Jazz", rightButton);
    choose ("Delete");

    // The question is still open while the panel that asked it goes away. The answer then has to
    // find no panel to act on, and the new editor's panel must not take it for its own.
    reopenEditor();
    answerAlert ("OK");
    EXPECT_TRUE (isOnDisk (ProgramType::userPreset, "Jazz"));
}

// A menu is compared as one string, so that a missing, added, moved or wrongly enabled entry shows
// up alike.
TEST_F (PresetPanel, OffersOnlyTheMenuEntriesThatCanAct)
{
    fillLibrary();
    load (ProgramType::userPreset, "Jazz", "Warm");
    showTab (0);
    getTree().closeAllFolders();

    // Joins the entries with bars and puts a minus before those that cannot be chosen, as in
    // "-Save|Copy Settings". Entries are matched by their text, so two with the same text could
    // not be told apart.
    const auto getEntries = [this]
    {
        clickButton (views->tabs, optionsButton);
        const auto enabled = getEnabledMenuItems();
        juce::StringArray entries;

        for (const auto& text : getMenuItems())
            entries.add ((enabled.contains (text) ? "" : "-") + text);

        // The menu was opened just to be read, and has to be gone before the next click.
        juce::PopupMenu::dismissAllActiveMenus();
        tick();
        return entries.joinIntoString ("|");
    };

    const auto& undo = processor->undoRedoHandler;
    // Loading a preset must leave nothing to undo, or the "-Undo" expected below would fail for a
    // reason that has nothing to do with the menu.
    ASSERT_FALSE (undo.canUndo());

    // Another test of this process may have filled the clipboard, which every instance shares.
    EXPECT_EQ (getEntries().replace ("-Paste", "Paste"),
               "-Current Preset Info|-Folder: Jazz|-Preset: Warm|Rename|Move Preset To...|Delete|Show in Explorer|"
               "-Save|Save To Folder...|-Revert|Copy Settings|Paste Settings|-Undo|-Redo|Open Full Browser|"
               "-Close All Folders|Factory Defaults");

    auto& level = *processor->getParameters()[0];
    // The gesture around the change is what a host sees when a user moves a control; the change
    // then counts as something to undo and to revert.
    level.beginChangeGesture();
    level.setValueNotifyingHost (0.25f);
    level.endChangeGesture();
    // An open folder enables "Close All Folders". The heading still says "Jazz", since it names
    // the folder of the loaded preset and not the clicked one.
    clickFolder ("Rock");
    // Fills the clipboard, so that from here on "Paste Settings" is enabled whatever ran before.
    clickButton (views->tabs, optionsButton);
    choose ("Copy Settings");
    EXPECT_EQ (getEntries(), "-Current Preset Info|-Folder: Jazz|-Preset: Warm|Rename|Move Preset To...|Delete|"
                             "Show in Explorer|Save|Save To Folder...|Revert|Copy Settings|Paste Settings|Undo|-Redo|"
                             "Open Full Browser|Close All Folders|Factory Defaults");

    clickButton (views->tabs, optionsButton);
    choose ("Undo");
    EXPECT_TRUE (getEntries().contains ("|-Undo|Redo|"));

    // A trace is no preset of this panel: its own entries are offered, and nothing acts on a preset.
    load (ProgramType::userTrace, "Gear", "'90s Drive");
    // The headings and the entries for saving, copying and undoing are missing altogether, while
    // those for a single preset are listed but disabled.
    EXPECT_EQ (
        getEntries(),
        "-Rename|-Move Preset To...|-Delete|-Show in Explorer|Open Full Browser|Close All Folders|Factory Defaults");
}

TEST_F (PresetPanel, OpensAFolderByItsBarOrReturnOnlyAndKeepsItOpenOverARebuild)
{
    fillLibrary();
    showTab (0);
    auto& tree = getTree();
    tree.closeAllFolders();
    tick();

    const auto isOpen = [&tree] (const char* folder) { return getFolder (tree, folder).isOpen(); };
    // The middle of the mark at the right end of a folder's bar: left of the side margin by 0.27
    // of the row's height, which is 10.8 pixels for a row 40 high.
    const auto getOptionsMark = [&tree] (const char* folder)
    {
        const auto row = getFolder (tree, folder).getItemPosition (true);
        const auto margin = UserPresetsTreeViewItem::sideMargin * (float) row.getWidth();
        return juce::Point ((float) row.getRight() - margin - 0.27f * (float) row.getHeight(),
                            (float) row.getCentreY());
    };

    // The mark lies on the bar, whose click would open the folder, so the menu has to win here.
    click (tree, getOptionsMark ("Jazz").roundToInt());
    tick();
    EXPECT_FALSE (isOpen ("Jazz"));
    EXPECT_TRUE (getMenuItems().contains ("Rename")) << "the folder's menu";
    juce::PopupMenu::dismissAllActiveMenus();
    clickFolder ("Jazz", rightButton);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_FALSE (isOpen ("Jazz"));

    clickFolder ("Rock");
    EXPECT_TRUE (isOpen ("Rock"));
    tree.grabKeyboardFocus();
    // Return with a modifier is not the same key press and must leave the folder as it is.
    pressKey (tree, juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (isOpen ("Rock"));
    // Plain Return toggles: it closes the open folder, and the second press opens it again.
    pressKey (tree, juce::KeyPress::returnKey);
    EXPECT_FALSE (isOpen ("Rock"));
    pressKey (tree, juce::KeyPress::returnKey);
    EXPECT_TRUE (isOpen ("Rock"));

    // A change elsewhere rebuilds the tree: what was open stays open, and what was closed stays closed.
    getManager (ProgramType::userPreset).createFolder ("Sketches");
    tick();
    // Shows that the tree really was rebuilt; otherwise the two checks below could pass on the old
    // rows.
    ASSERT_NE (tree.findFolder ("Sketches"), nullptr);
    EXPECT_TRUE (isOpen ("Rock"));
    EXPECT_FALSE (isOpen ("Jazz"));
}

// JUCE 8 hands glyphs to its renderers through another interface, which this recorder does not take.
#if JUCE_MAJOR_VERSION < 8
namespace
{
/** Renders as usual, and keeps where each glyph went and in which font. */
struct GlyphRecorder final : juce::LowLevelGraphicsSoftwareRenderer
{
    // x and y are the pen position; inkLeft and inkRight are where the drawn shape itself begins
    // and ends, in pixels.
    struct Glyph
    {
        float x, y, inkLeft, inkRight, horizontalScale;
    };

    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    // drawGlyph gets a number and a transform but no font, so the current one is kept here.
    void setFont (const juce::Font& newFont) override
    {
        font = newFont;
        LowLevelGraphicsSoftwareRenderer::setFont (newFont);
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        juce::Path outline;
        font.getTypefacePtr()->getOutlineForGlyph (glyphNumber, outline);
        const auto ink = outline.getBounds();
        const auto horizontalScale = font.getHorizontalScale() * t.mat00; // a squeeze may come as either
        // Outlines are given for a font height of 1. At a height of 20 and a scale of 0.8 the
        // factor is 16, so ink ending at 0.5 ends 8 pixels right of the pen.
        const auto width = font.getHeight() * horizontalScale;
        glyphs.push_back ({ t.getTranslationX(), t.getTranslationY(), t.getTranslationX() + ink.getX() * width,
                            t.getTranslationX() + ink.getRight() * width, horizontalScale });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    juce::Font font;
    std::vector<Glyph> glyphs;
};

struct DrawnText
{
    std::vector<GlyphRecorder::Glyph> glyphs;
    juce::Font font;
};

// Runs the painting on an image of its own, without a window. The glyphs and the font last set are
// copied out before the recorder goes.
DrawnText recordPainting (int width, int height, const std::function<void (juce::Graphics&)>& paint)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    GlyphRecorder recorder (image);
    juce::Graphics g (recorder);
    paint (g);
    return { recorder.glyphs, recorder.font };
}
} // namespace

TEST_F (PresetPanel, AFoldersNameIsSqueezedOntoOneLineBetweenIconAndOptionsMarkAndNeverCut)
{
    // Wider than the whole row, in wide capitals: a folder's whole path on Windows has at most 247 characters, which
    // leave a name under a home as deep as a test's fewer than the 255 bytes that a file name may have elsewhere.
    const std::string shortName = "Jazz",
                      longName = juce::String::repeatedString (
                                     "WOMBAT MEMORY WARM MOODY MOMENTS MUTED HORNS WOODWINDS MAMMOTH WAVES ", 2)
                                     .trimEnd()
                                     .toStdString();
    // The answer is an error text, empty on success, so a name that the file system refuses stops
    // the test here.
    ASSERT_EQ (getManager (ProgramType::userPreset).createFolder (shortName), "");
    ASSERT_EQ (getManager (ProgramType::userPreset).createFolder (longName), "");
    showTab (0);

    for (const auto scale : { 0.5, 0.75, 1.0 })
    {
        views->tabs.setScale (scale);
        tick();
        renderToPng (views->tabs, "preset-tree-long-name-" + juce::String (juce::roundToInt (scale * 100)));

        for (const auto& name : { shortName, longName })
        {
            SCOPED_TRACE (name + " at " + std::to_string (scale));
            ASSERT_NE (getTree().findFolder (name), nullptr);
            auto& item = *getTree().findFolder (name);
            const auto w = item.getItemPosition (false).getWidth(), h = item.getItemHeight();
            const auto d = 0.022160988 * w, m = std::floor (0.01 * w);
            // The expected places are worked out apart from the painting code. For a row of 400 by
            // 50, d is 8.86 and m is 4, so the text starts at 40 (40.86 cut) and the mark at
            // 366.1.
            const auto textX = (float) (int) (m + d + 0.48 * h + m), markX = (float) (w - d - 0.5 * h);

            const auto drawn = recordPainting (w, h, [&] (juce::Graphics& g) { item.paintItem (g, w, h); });
            // Spaces draw no glyph and are not counted; a shortened name would have fewer glyphs,
            // or dots in place of letters.
            const auto letters = std::ranges::count_if (name, [] (char c) { return c != ' '; });
            ASSERT_EQ ((long) drawn.glyphs.size(), letters) << "every letter is drawn, with no ellipsis";

            const auto& first = drawn.glyphs.front();
            EXPECT_EQ (first.x, textX);
            EXPECT_LE (drawn.glyphs.back().inkRight, std::round (markX)) << "the name stops before the options mark";
            // Holds in both directions: the long name must be squeezed, and the short one must
            // keep its natural width.
            EXPECT_EQ (first.horizontalScale < 1.0f, name == longName)
                << "only a name too wide for its line is squeezed";

            for (const auto& glyph : drawn.glyphs)
                EXPECT_EQ (glyph.y, first.y) << "one line";

            // Fitted into a box as wide as the whole row from where the text starts, the long name would run on
            // under the options mark and be cut at the row's edge.
            const auto rowWide =
                recordPainting (w, h,
                                [&] (juce::Graphics& g)
                                {
                                    // The squeeze is taken off the recorded font, so that
                                    // drawFittedText works out its own for the wider box.
                                    g.setFont (drawn.font.withHorizontalScale (1.0f));
                                    g.drawFittedText (name, (int) textX, 0, w, h, juce::Justification::centredLeft, 1);
                                });
            EXPECT_EQ (rowWide.glyphs.back().inkRight > w, name == longName) << "past the mark, and past the edge";
        }
    }

    views->tabs.setScale (1.0);
}
#endif
