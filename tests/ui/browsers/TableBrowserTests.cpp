/*
 * Puts the table browsers for traces, user presets, packs and favourites through sorting,
 * searching, filtering, loading and laying out, with simulated input on a library that
 * fillLibrary() makes. Layouts and selections are checked over a reopened editor, which keeps the
 * processor, and over a restarted plug-in, which keeps only what was stored. A second group sets
 * hearts while another holder locks the database: the click shows at once, the storing runs
 * elsewhere, and a failure turns the heart back with an alert. For this, an observer counts
 * database calls on the message thread and a timer measures how long that thread stands still.
 */
#include "korvex/product/ProductFolders.h"
#include "lumen/storage/DbStorage.h"
#include "support/AllocationCounter.h"
#include "support/SqliteLocks.h"
#include "support/views/Alerts.h"
#include "ui/browsers/BrowserTest.h"

#include <future>
#include <iostream>

using namespace support;
using Key = juce::KeyPress;

namespace
{
struct Browsers : BrowserTest
{
    // The reference is good until the editor is reopened or the plug-in restarted; after that it
    // has to be fetched again.
    TableBrowser& showPresets()
    {
        views->showUserPresetBrowser (true, true);
        tick();
        return views->presets;
    }

    void clickHeader (TableBrowser& browser, int columnId, int flags = leftButton)
    {
        auto& header = getTable (browser).getHeader();
        // Both calls count visible columns only. An index that included hidden ones would hit a
        // column too far to the right.
        click (header, header.getColumnPosition (header.getIndexOfColumnId (columnId, true)).getCentre(), flags);
        tick();
    }

    static BrowserFilterListComponent& getList (TableBrowser& browser, const char* title)
    {
        // Finds a list even while the strip is closed or the list is switched off, so a test can
        // ask whether it is visible.
        return getByText<BrowserFilterListComponent> (browser, title, Search::includeHidden);
    }

    static void clickValue (TableBrowser& browser, const char* title, int row, int flags = leftButton)
    {
        // Rows are 22 pixels high below the list's header: row 0 is hit at 30, row 2 at 74.
        click (getList (browser, title), juce::Point (40, 30 + 22 * row), flags);
    }
};
} // namespace

TEST_F (Browsers, SayWhyTheyAreEmpty)
{
    // In the order of getBrowsers(), since the loop pairs the two by index.
    const std::array messages { "An error has occurred", "Add Traces here", "Add User Presets here",
                                "No presets have been favorited" };

    for (size_t index = 0; index < messages.size(); ++index)
    {
        auto& browser = *views->getBrowsers()[index];
        views->showOnly (&browser);

        EXPECT_TRUE (getShownTexts (browser).joinIntoString ("|").contains (messages[index]));
        // An empty browser makes no table at all, rather than one without rows.
        EXPECT_EQ (findChild<juce::TableListBox> (browser), nullptr);
        renderToPng (browser, "browser-empty-" + browser.getName());
    }
}

TEST_F (Browsers, SortNaturallyUpDownAndNotAtAll)
{
    fillLibrary();
    auto& browser = showPresets();
    EXPECT_EQ (getColumn (browser), (Texts { "Smooth Lead", "Warm", "Lead 9", "Lead 10", "Room" }));
    // The notes follow the same order of rows; the two presets in "Jazz" have none.
    EXPECT_EQ (getColumn (browser, 10), (Texts { "", "", "Start low", "Start low", "Start low" }));

    // Upwards, with numbers inside names compared by value: "Lead 9" comes before "Lead 10".
    clickHeader (browser, 1);
    EXPECT_EQ (getColumn (browser), (Texts { "Lead 9", "Lead 10", "Room", "Smooth Lead", "Warm" }));
    clickHeader (browser, 1);
    EXPECT_EQ (getColumn (browser), (Texts { "Warm", "Smooth Lead", "Room", "Lead 10", "Lead 9" }));
    // The third click takes the sorting away. "Lead 10" now stands before "Lead 9", which differs
    // from the order the browser started with.
    clickHeader (browser, 1);
    EXPECT_EQ (getColumn (browser), (Texts { "Smooth Lead", "Warm", "Lead 10", "Lead 9", "Room" }));
}

TEST_F (Browsers, SearchEveryCellAndBringAResetSearchBack)
{
    fillLibrary();
    auto& browser = showPresets();
    auto& field = getChild<BrowserSearchField> (browser);

    click (field);
    // The space in front and the capitals must not matter. Neither name found contains the word,
    // so it was found in another cell.
    typeText (field, " TAPE");
    EXPECT_EQ (getColumn (browser), (Texts { "Lead 9", "Room" }));

    // Return keeps the search for later. The reset shows all five presets, and a click into the
    // emptied field brings the two results back.
    pressKey (field, Key::returnKey);
    browser.resetSearchAndFilter();
    EXPECT_EQ (getColumn (browser).size(), 5u);

    click (field);
    EXPECT_EQ (getColumn (browser).size(), 2u);

    pressKey (field, Key::escapeKey);
    // Escape has ended the search, so row 1 is "Warm" in the full list. The search for "1" then
    // finds "Warm" by its heart and "Lead 10" by its name.
    clickHeart (browser, 11, 1);
    browser.setSearchText ("1");
    EXPECT_EQ (getColumn (browser), (Texts { "Warm", "Lead 10" })) << "The heart's cell is searched too";
}

TEST_F (Browsers, FilterByAnyValueOfAListAndByAllLists)
{
    fillLibrary();
    auto& browser = showPresets();
    clickButton (browser, "Toggle browser filter view");
    EXPECT_EQ (getList (browser, "Effects").getValues(), (std::vector<juce::String> { "Delay", "Plate" }));

    clickValue (browser, "Color", 0);
    EXPECT_EQ (getColumn (browser), (Texts { "Lead 9", "Room" }));
    // A second value in the same list widens the result: "Lead 10" joins the other two.
    clickValue (browser, "Color", 1, leftButton | juce::ModifierKeys::commandModifier);
    EXPECT_EQ (getColumn (browser), (Texts { "Lead 9", "Lead 10", "Room" }));
    // A value in another list narrows it: of the three, "Room" is not in that category and drops
    // out.
    clickValue (browser, "Category", 1);
    EXPECT_EQ (getColumn (browser), (Texts { "Lead 9", "Lead 10" }));

    // Asked at every tick of the editor.
    const auto& strip = getChild<BrowserFilterComponent> (browser);
    EXPECT_EQ (countHeapOperations ([&] { EXPECT_TRUE (strip.hasAnySelection()); }), 0);

    doubleClick (browser, getCell (browser, 1, 1));
    clickHeart (browser, 11, 0);
    renderToPng (browser, "browser-presets-filtered");

    store (ProgramType::userPreset, "Rock", "New");
    tick();
    EXPECT_EQ (getColumn (browser).size(), 6u) << "A rebuild forgets the selection, and what it left out";
    // The button is there for a selection, and the rebuild has left none.
    EXPECT_EQ (findByText (browser, "Reset filter selection"), nullptr);
}

TEST_F (Browsers, LoadWithTheArrowKeysAndOnlySelectWithLetters)
{
    fillLibrary();
    auto& browser = showPresets();

    click (browser, getCell (browser, 1, 0));
    // Up from the first row goes round to the last, "Room", and Down goes round to the first
    // again; both load what they reach.
    pressKey (browser, Key::upKey);
    pressKey (browser, Key::downKey);
    // A letter moves the selection to row 2 but loads nothing. The third load comes from Return,
    // as the list of exactly three shows.
    typeText (browser, "k");
    EXPECT_EQ (getTable (browser).getSelectedRow(), 2);

    pressKey (browser, Key::returnKey);
    EXPECT_EQ (views->loads.joinIntoString ("|"),
               "User Preset/Rock/Room|User Preset/Jazz/Smooth Lead|User Preset/Rock/Lead 9");

    reopenEditor();
    // The selected row belongs to the instance, not to the editor, so the new one opens on it.
    EXPECT_EQ (getTable (showPresets()).getSelectedRow(), 2);
}

TEST_F (Browsers, KeepTheirLayoutForTheInstanceAndOnRequestForGood)
{
    fillLibrary();
    clickButton (showPresets(), "Toggle browser filter view");

    // Fetched at each use, because every reopened editor has a new header. The return type keeps
    // the lambda from trying to return the header by value.
    const auto getHeader = [this]() -> auto&
    {
        return getTable (showPresets()).getHeader();
    };
    const auto getFolderList = [this]() -> auto&
    {
        return getList (showPresets(), "Folder");
    };

    clickHeader (views->presets, 1);
    clickHeader (views->presets, 1, rightButton);
    choose ("Resize column to fit");
    const auto fittedWidth = getHeader().getColumnWidth (1);
    // 144 is the factory width, which the restore further down brings back.
    EXPECT_LT (fittedWidth, 144);

    // The list "Folder" starts at 0 with a width of 200. The first drag takes it past its
    // neighbour to 200, the second pulls its right edge in by 60, and the third ends far below the
    // strip and moves nothing. That leaves 200 to 340.
    drag (getFolderList().getHeader(), { 220, 0 });
    drag (getFolderList().getHeader(), { -60, 0 }, juce::Point (198, 10));
    drag (getFolderList().getHeader(), { 300, 400 });

    reopenEditor();
    EXPECT_EQ (getHeader().getColumnWidth (1), fittedWidth);
    EXPECT_EQ (getHeader().getSortColumnId(), 1);
    EXPECT_EQ (getFolderList().getBounds().getHorizontalRange(), juce::Range (200, 340));

    // What a layout lacks: a table column comes back at an eighth of the width, and a filter list not at all.
    views.reset();
    // Edited while no editor exists, so that the next one is built from the changed layout.
    auto& layout = processor->browserLayouts.byBrowser[KorvexGlobalSettings::Browser::userPresets];
    layout.table.erase (10);
    layout.filterStrip.erase (5);
    reopenEditor();
    EXPECT_EQ (getHeader().getColumnWidth (10), 144) << "Not the factory width of the notes, 432";
    EXPECT_EQ (findByText<BrowserFilterListComponent> (views->presets, "Category", Search::includeHidden), nullptr);
    EXPECT_EQ (getFolderList().getBounds().getHorizontalRange(), juce::Range (200, 340));

    // Saved from the table's header, which covers the table alone.
    clickHeader (views->presets, 2, rightButton);
    choose ("Save as default settings");
    // A new instance starts from the stored settings, so only what was saved for good can come
    // back.
    restartPlugin();
    EXPECT_EQ (getHeader().getColumnWidth (1), fittedWidth);
    EXPECT_EQ (getFolderList().getX(), 0) << "The strip's layout was not saved";

    clickHeader (views->presets, 2, rightButton);
    choose ("Restore factory settings");
    EXPECT_EQ (getHeader().getColumnWidth (1), 144);
    // 0 stands for no sorted column; the sorting was saved along with the widths and has to go as
    // well.
    EXPECT_EQ (getHeader().getSortColumnId(), 0);

    clickButton (showPresets(), "Toggle browser filter view");
    // The header menu of a filter list switches lists on and off by their titles, so this hides
    // the one it was opened on.
    rightClick (getFolderList().getHeader());
    choose ("Folder");
    // "Folder" is hidden by now, so the strip's layout is saved from the header of another list.
    rightClick (getList (views->presets, "Color").getHeader());
    choose ("Save as default settings");
    restartPlugin();
    EXPECT_FALSE (getFolderList().isVisible());
}

TEST_F (Browsers, OpenWithSessionValuesOfTheWrongKind)
{
    fillLibrary();
    views.reset();
    // A number where a text belongs, and below it a text where a yes or no belongs. Both are
    // written before the editor is made, which reads them as it opens.
    processor->setSessionMetadata ("UserPresetBrowserSearchText", 7);
    processor->setSessionMetadata ("UserPresetBrowserFilterVisible", "yes");
    reopenEditor();

    EXPECT_EQ (getColumn (showPresets()).size(), 5u);
}

TEST_F (Browsers, TellTracesApartByTypeAndByTheirStoredNames)
{
    fillLibrary();
    auto& browser = views->traces;
    views->showTraceBrowser (true, TraceTypeMode::all, false, true);
    tick();

    // The stored name is '90s Drive, shown here without its apostrophe. The two rows named "Rack"
    // are traces of different types in folders of the same name.
    EXPECT_EQ (getColumn (browser), (Texts { "90s Drive", "Rack", "Rack" }));
    EXPECT_EQ (getColumn (browser, 3), Texts (3, "Unknown Username"));
    EXPECT_EQ (getColumn (browser, 6), (Texts { "Tube", "", "Tube" }));
    EXPECT_EQ (getColumn (browser, 7), (Texts { "FET", "FET", "" }));
    EXPECT_EQ (getColumn (browser, 10), Texts (3, ""));

    // The load recorded below has the apostrophe again: a row is loaded by its stored name and not
    // by the text in its cell.
    doubleClick (browser, getCell (browser, 1, 0));
    clickHeart (browser, 11, 2);
    // Both traces are "Rack" in "Gear"; only the type tells them apart, and the heart must reach
    // the clicked one alone.
    EXPECT_EQ (getManager (ProgramType::compressorTrace).isProgramFavourited ("Gear", "Rack"), false);
    EXPECT_EQ (getManager (ProgramType::tracerModel).isProgramFavourited ("Gear", "Rack"), true);
    renderToPng (browser, "browser-traces");

    views->showTraceBrowser (true, TraceTypeMode::compressors, true, false);
    EXPECT_EQ (getColumn (browser, 4), Texts { "Compressor" });
    doubleClick (browser, getCell (browser, 2, 0));
    EXPECT_EQ (views->loads.joinIntoString ("|"),
               "Complete Signal Chain/Gear/'90s Drive|Compressor/Gear/Rack (second)");

    // This was the last row in a view limited to compressors, so the table gives way to the empty
    // state.
    getManager (ProgramType::compressorTrace).deleteProgram ("Gear", "Rack");
    tick();
    EXPECT_EQ (findChild<juce::TableListBox> (browser), nullptr);
}

TEST_F (Browsers, StepThroughAPackByRowsOrByCategory)
{
    fillLibrary();
    const auto getProfile = [this] { return processor->currentProgram.getMetadataText ("ProfileName"); };
    processor->loadProfileByName ("Studio", "Body");

    // No pack is shown yet, so the step stays within the category, which "Air" and "Body" share:
    // after "Body" it comes round to "Air".
    views->packs.actionListenerCallback ("NextProfile");
    EXPECT_EQ (getProfile(), "Air");

    views->showPackContents ("Studio");
    tick();
    EXPECT_EQ (getColumn (views->packs), (Texts { "Crush", "Air", "Body" }));
    EXPECT_EQ (getColumn (views->packs, 8), Texts (3, "\"Start low\"")) << "As the pack holds it";
    EXPECT_EQ (getColumn (showPresets(), 10), (Texts { "", "", "Start low", "Start low", "Start low" }));
    // showPresets() above switched to another browser, so the pack has to be shown again before
    // stepping by its rows.
    views->showPackContents ("Studio");
    tick();
    // With the rows shown, the step follows them: the one before "Air" is "Crush", although it is
    // of another category.
    views->packs.actionListenerCallback ("PreviousProfile");
    EXPECT_EQ (getProfile(), "Crush");
    renderToPng (views->packs, "browser-packs");

    rightClick (views->packs, getCell (views->packs, 1, 2));
    choose ("Save to My Presets");
    // The dialog is accepted as it opens, so the folder "Jazz" and the name "My Body Preset" are
    // what it offers.
    answerAlert ("OK");
    const auto* saved = getManager (ProgramType::userPreset).findProgram ("Jazz", "My Body Preset");
    ASSERT_NE (saved, nullptr);
    // The copy still names the profile it came from, under its new preset name.
    EXPECT_EQ (saved->getMetadataText ("ProfileName"), "Body");
}

TEST_F (Browsers, ARandomPackPresetIsOneOfTheShownRowsAndIsSelected)
{
    fillLibrary();
    views->showPackContents ("Studio");
    views->packs.setSearchText ("Vocals");
    tick();
    ASSERT_EQ (getColumn (views->packs), (Texts { "Air", "Body" }));

    std::set<std::string> loaded;

    // Were both rows equally likely, forty draws would miss one of them with a chance of 2 in
    // 2^40, so the set below is complete for all practical purposes.
    for (int draw = 0; draw < 40; ++draw)
    {
        views->packs.loadRandomRow();
        const auto profile = processor->currentProgram.getMetadataText ("ProfileName");
        loaded.insert (profile);

        const int selected = getTable (views->packs).getSelectedRow();
        // A list box answers -1 without a selection, which the cast to size_t below would turn
        // into a huge index.
        ASSERT_GE (selected, 0);
        EXPECT_EQ (getColumn (views->packs).at ((size_t) selected), profile);
    }

    EXPECT_EQ (loaded, (std::set<std::string> { "Air", "Body" }));

    // Matches nothing, so there is no row to draw from, and the program loaded next has to stay.
    views->packs.setSearchText ("Zither");
    tick();
    processor->loadProfileByName ("Studio", "Crush");
    views->packs.loadRandomRow();
    EXPECT_EQ (processor->currentProgram.getMetadataText ("ProfileName"), "Crush") << "No row is shown";
}

TEST_F (Browsers, StayLiveWhileAPackWaitsForItsDownload)
{
    service.getServer().route ("GET", "/stalled", standin::Reply::stalled());
    const auto address = service.getAddress() + "/stalled";
    // The address is captured by value, as the manager keeps the lambda and may ask it at a later
    // time.
    processor->profilesManager->setDownloadSource ({ [address] (auto&) {
        return PackDownloadSource::Answer { {}, address };
    } });
    addPack (false);
    // A user preset built on a pack that is still to come, so the preset browser has to cope with
    // the gap as well.
    store (ProgramType::userPreset, "Rock", "Lead", { { "ProfilePack", "Studio" }, { "ProfileName", "Air" } });

    // The notice shows below the middle from the browser's making until its first refresh, which showing it runs.
    constexpr auto notice = "The traces of all packs are being fetched.\nPlease be patient...";
    {
        PackBrowserComponent fresh (views->context);
        fresh.setSize (TableBrowser::designWidth, TableBrowser::designHeight);
        auto* label = findByText<juce::Label> (fresh, notice);
        ASSERT_NE (label, nullptr);
        // At the design size of 1154 by 438 the middle is 577, 219. The notice is centred its own
        // height of 72 below that, so it covers 255 to 327.
        EXPECT_EQ (label->getBounds(), juce::Rectangle (800, 72).withCentre ({ 577, 219 + 72 }));
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredTop);
        EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colours::white);

        window->addAndMakeVisible (fresh);
        EXPECT_FALSE (label->isVisible());
        window->removeChildComponent (&fresh);
    }

    views->showPackContents ("Studio");
    // Stepping needs the traces that never arrive; it must return and not wait for them.
    views->packs.stepPreset (true);
    tick();
    EXPECT_EQ (findByText (views->packs, notice), nullptr);

    // One frame at each tick, once the first frame's time is over.
    auto& animation = getChild<FilmStripAnimation> (views->packs);
    // Holds the message thread so that the time of the running frame is surely over, and the next
    // tick moves on.
    juce::Thread::sleep (100);
    tick();
    const auto frame = animation.getCurrentFrame();
    tick();
    // The 24 frames run backwards: 23 follows 0, and 11 follows 12.
    EXPECT_EQ (animation.getCurrentFrame(), frame == 0 ? 23 : frame - 1);
    renderToPng (views->packs, "browser-pack-installing");

    EXPECT_EQ (getColumn (showPresets(), 5), Texts { "" });
    views->showOnly (&views->favourites);
}

TEST_F (Browsers, AHeartThatCannotBeStoredTurnsBackAndSaysWhy)
{
    signIn();
    fillLibrary();

    // A preset whose folder has become a file keeps its old state, and the error is shown.
    auto& presets = showPresets();
    // With a plain file where the folder was, nothing inside "Rock" can be written, and so the
    // heart's change has to fail.
    const auto rock = getManager (ProgramType::userPreset).getFolder().getChildFile ("Rock");
    const auto moved = rock.getSiblingFile ("Rock moved");
    ASSERT_TRUE (rock.moveFileTo (moved) && rock.replaceWithText ("in the way"));
    const auto names = getColumn (presets);
    const auto row = static_cast<int> (std::ranges::find (names, "Lead 10") - names.begin());
    // A name that is not found gives the number of rows, which is caught here before it serves as
    // a row to click.
    ASSERT_LT (row, static_cast<int> (names.size()));
    clickHeart (presets, 11, row);
    EXPECT_EQ (getManager (ProgramType::userPreset).isProgramFavourited ("Rock", "Lead 10"), false);
    EXPECT_TRUE (support::answerAlert ("OK").startsWith ("Error: ")) << "the error is shown";
    // The file has to go first to free the name for the folder, which the rest of the test's
    // library needs back.
    ASSERT_TRUE (rock.deleteFile() && moved.moveFileTo (rock));

    // While another process keeps the database locked, a pack preset's heart turns at once and back when storing
    // has failed.
    views->showPackContents ("Studio");
    tick();
    auto& packs = views->packs;
    // The cell is asked for each time, as the table may replace its components. A row without one
    // counts as not set.
    const auto heartIsSet = [&]
    {
        auto* cell = getTable (packs).getCellComponent (9, 1);
        auto* heart = cell != nullptr ? findChild<juce::DrawableButton> (*cell) : nullptr;
        return heart != nullptr && heart->getToggleState();
    };
    {
        // Right after the sign-in the plug-in stores what it synchronised, maybe for longer than one try to open or
        // lock the file takes: the other process keeps trying, as a real one would.
        std::optional<DbStorage> otherProcess;
        // Declared after the storage it works on, so it is destroyed before it. Both go at the end
        // of this block, which frees the database.
        std::optional<DbStorage::ExclusiveTransaction> locked;
        ASSERT_TRUE (support::pumpUntil (
            [&]
            {
                try
                {
                    if (! otherProcess)
                        otherProcess.emplace (getDatabaseFile().getFullPathName().toStdString());

                    // emplace ends the transaction of the last try before it begins a new one. A
                    // try can fail by an exception or by a transaction that did not begin, and
                    // both lead to another.
                    locked.emplace (*otherProcess);
                }
                catch (const std::runtime_error&)
                {
                    // The plug-in still holds the file: the next try opens it again.
                }

                return locked && locked->began();
            }));

        clickHeart (packs, 9, 1);
        EXPECT_TRUE (heartIsSet()) << "the click did not wait for the database";

        // Comes only after the storing has given up, and by then the heart must have turned back.
        const auto* alert = support::waitForAlert ("Error");
        ASSERT_NE (alert, nullptr);
        EXPECT_EQ (support::getAlertMessage (*alert), SyncConfigManager::notStoredError);
        EXPECT_FALSE (heartIsSet());
        support::answerAlert ("OK");
    }

    // The lock is gone, so the same click has to last this time. The wait gives a late failure the
    // chance to turn it back.
    clickHeart (packs, 9, 1);
    support::pumpFor (200);
    EXPECT_TRUE (heartIsSet());
    EXPECT_EQ (support::findAlert(), nullptr);
}

TEST_F (Browsers, AnInstanceMadeWhileAnotherProcessHeldTheDatabaseStoresItsHeartsOnceTheFileIsFree)
{
    fillLibrary();
    const auto database = platform::toPath (getDatabaseFile().getFullPathName().toStdString());
    // The database is written in the background, and the lock holder needs the file to be there.
    ASSERT_TRUE (pumpUntil ([&] { return std::filesystem::exists (database); }));
    // Ticks before it looks, so it can serve as the condition of pumpUntil, where the heart turns
    // up late.
    const auto heartIsSet = [this]
    {
        tick();
        auto* cell = getTable (views->packs).getCellComponent (9, 1);
        auto* heart = cell != nullptr ? findChild<juce::DrawableButton> (*cell) : nullptr;
        return heart != nullptr && heart->getToggleState();
    };
    // Needed after each restart, since the new instance has its own views.
    const auto showPack = [this]
    {
        signIn();
        views->showPackContents ("Studio");
        tick();
    };

    // Taken before the restart, so that the new instance meets a locked file from its first try
    // on. Held by pointer, so that it can be let go in the middle of the test.
    auto otherProcess = std::make_unique<SqliteLockHolder> (database);
    ASSERT_TRUE (otherProcess->isHolding()) << otherProcess->getOutput();
    restartPlugin();
    showPack();

    // While the file stays locked, a heart turns back and says so.
    clickHeart (views->packs, 9, 1);
    const auto* alert = waitForAlert ("Error");
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (getAlertMessage (*alert), SyncConfigManager::notStoredError);
    answerAlert ("OK");
    EXPECT_FALSE (heartIsSet());

    // The lock outlasts the failed heart by three seconds, so the instance has to recover after a
    // long refusal too.
    pumpFor (3000);
    otherProcess.reset();
    clickHeart (views->packs, 9, 1);
    pumpFor (300);
    EXPECT_TRUE (heartIsSet());

    // The heart above could live in memory alone; a new instance can only have it from the
    // database.
    restartPlugin();
    showPack();
    EXPECT_TRUE (pumpUntil (heartIsSet)) << "the heart was stored";
    EXPECT_EQ (findAlert(), nullptr);
}

TEST_F (Browsers, HeartsThatFailTogetherSayWhyOnce)
{
    signIn();
    fillLibrary();
    views->showPackContents ("Studio");
    tick();
    auto& packs = views->packs;
    const auto heartIsSet = [&] (int row)
    {
        auto* cell = getTable (packs).getCellComponent (9, row);
        auto* heart = cell != nullptr ? findChild<juce::DrawableButton> (*cell) : nullptr;
        return heart != nullptr && heart->getToggleState();
    };
    // Counts the alert windows among all modal components, as a second alert may lie behind the
    // first.
    const auto countAlerts = []
    {
        int count = 0;

        for (int index = 0; index < juce::Component::getNumCurrentlyModalComponents(); ++index)
            count += dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent (index)) != nullptr;

        return count;
    };

    support::SqliteLockHolder otherProcess (platform::toPath (getDatabaseFile().getFullPathName().toStdString()));
    ASSERT_TRUE (otherProcess.isHolding()) << otherProcess.getOutput();
    constexpr int numHearts = 4;

    for (int row = 0; row < numHearts; ++row)
        clickHeart (packs, 9, row);

    // Every heart turns back once storing it has failed, and the user is told once.
    ASSERT_TRUE (pumpUntil (
        [&]
        {
            // One heart still set means that its storing has not failed yet, so the wait goes on.
            for (int row = 0; row < numHearts; ++row)
                if (heartIsSet (row))
                    return false;

            return true;
        }));
    // Time for a second alert to turn up, which would belong to a later one of the failures.
    pumpFor (300);
    EXPECT_EQ (countAlerts(), 1);
    EXPECT_EQ (answerAlert ("OK"), juce::String ("Error: ") + SyncConfigManager::notStoredError);
    // Nor may another alert follow once the first has been answered.
    pumpFor (300);
    EXPECT_EQ (countAlerts(), 0);
}

namespace
{
// Beside what a click does itself, the window may stay still for no longer than this. The sanitizers make everything
// slower; there the calls of the database tell alone.
// A click that waited for the database would take the four pauses of a second between a transaction's five tries.
#ifdef KORVEX_SANITIZED
constexpr double longestGapMs = 500, longestClickMs = std::numeric_limits<double>::infinity();
#else
// Those pauses add up to 4000 ms, twice what a click may take here, so such a wait cannot slip
// through.
constexpr double longestGapMs = 50, longestClickMs = 2000;
#endif

// Atomic, as the observer runs on whichever thread uses the database.
std::atomic<int> numDatabaseCallsOnMessageThread { 0 };

void noteDatabaseCaller()
{
    // Calls from other threads are what the plug-in is meant to make, and are not counted. The
    // check does not create a message manager where there is none.
    if (juce::MessageManager::existsAndIsCurrentThread())
        ++numDatabaseCallsOnMessageThread;
}

/** Counts, while it lives, the uses of the database on the message thread. */
class MessageThreadDatabaseCalls
{
public:
    MessageThreadDatabaseCalls()
    {
        // Set back before the observer is in place, so a count left by an earlier object is not
        // carried over. The counter and the observer are shared by the whole process, so two of
        // these objects must not live at the same time.
        numDatabaseCallsOnMessageThread = 0;
        DbStorage::setCallObserver (noteDatabaseCaller);
    }
    ~MessageThreadDatabaseCalls() { DbStorage::setCallObserver (nullptr); }

    int count() const { return numDatabaseCallsOnMessageThread; }
};

/** The longest time between two ticks of a 10 ms timer on the message thread, which is how long the window froze. */
class MessageThreadGaps : private juce::Timer
{
public:
    MessageThreadGaps() { startTimer (10); }
    ~MessageThreadGaps() override { stopTimer(); }

    double getLongestMs()
    {
        // Counts the gap that is still running: if the last tick was 80 ms ago, these 80 ms are
        // compared as well.
        timerCallback();
        return longestMs;
    }

    /** Leaves out what the function does, and gives how long it took. */
    double leaveOut (const std::function<void()>& function)
    {
        const auto startMs = juce::Time::getMillisecondCounterHiRes();
        // The function may run the message loop and so the timer; the flag keeps those ticks from
        // counting.
        isLeftOut = true;
        function();
        isLeftOut = false;
        // Starts the next gap at the end of the function, or its whole length would show up at the
        // next tick.
        lastMs = juce::Time::getMillisecondCounterHiRes();
        return lastMs - startMs;
    }

private:
    void timerCallback() override
    {
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        // Takes the time of the last tick and puts in the new one. This happens even while time is
        // left out, so the measuring goes on from the right moment.
        const auto gapMs = nowMs - std::exchange (lastMs, nowMs);

        if (! isLeftOut)
            longestMs = std::max (longestMs, gapMs);
    }

    double lastMs = juce::Time::getMillisecondCounterHiRes(), longestMs = 0;
    bool isLeftOut = false;
};
} // namespace

TEST_F (Browsers, NeverHoldUpTheWindowWhileAnotherProcessHoldsTheDatabase)
{
    signIn();
    fillLibrary();
    views->showPackContents ("Studio");
    tick();
    auto& packs = views->packs;
    // Finds the row by name, whatever the order of the table is at that time.
    const auto rowOf = [&] (const char* name)
    {
        const auto names = getColumn (packs);
        return static_cast<int> (std::ranges::find (names, name) - names.begin());
    };
    const auto heartIsSet = [&] (const char* name)
    {
        auto* cell = getTable (packs).getCellComponent (9, rowOf (name));
        auto* heart = cell != nullptr ? findChild<juce::DrawableButton> (*cell) : nullptr;
        return heart != nullptr && heart->getToggleState();
    };

    // A heart of an earlier session, which the database brings back.
    clickHeart (packs, 9, rowOf ("Air"));
    auto& account = processor->lumenManager.getAccountTokenProvider();
    const auto user = LumenSession::getUserName();
    const auto isStored = [&]
    {
        // Not so often that the plug-in never finds the file free.
        pumpFor (300);

        try
        {
            // A connection of its own that closes with this statement, so the check does not hold
            // the file itself.
            const auto stored = DbStorage (getDatabaseFile().getFullPathName().toStdString())
                                    .readNamespace (user, "korvex_artist_preset_favourites");
            // A favourite is stored under the pack and the preset joined by a semicolon. A user
            // without stored data gives an empty text, in which nothing is found.
            return stored.value_or ("").find (R"("Studio;Air":{"timestamp")") != std::string::npos;
        }
        catch (const std::exception&)
        {
            return false; // the plug-in is writing
        }
    };
    ASSERT_TRUE (pumpUntil (isStored));
    account.signOut();
    tick();
    // Leaves "Air" in the database and nowhere in the instance, so its return at the end can only
    // come from a read after the lock.
    EXPECT_FALSE (heartIsSet ("Air")) << "a sign-out takes the hearts away";

    support::SqliteLockHolder otherProcess (platform::toPath (getDatabaseFile().getFullPathName().toStdString()));
    ASSERT_TRUE (otherProcess.isHolding()) << otherProcess.getOutput();
    // Created after the preparations, whose own use of the database must not count.
    const MessageThreadDatabaseCalls databaseCalls;
    MessageThreadGaps gaps;
    // Lets the message loop run for a while after an action, so that delayed work shows up as a
    // gap or as a counted call.
    const auto step = [this]
    {
        tick();
        pumpFor (100);
    };

    // Signing in and out waits for the exchange, so the account view does it on a job, as here.
    const auto onJob = [&] (const std::function<void()>& job)
    {
        // The job runs on another thread while this one keeps pumping messages. Waiting for it
        // here directly would freeze the window and spoil the measurement.
        auto done = std::async (std::launch::async, job);
        EXPECT_TRUE (pumpUntil ([&] { return done.wait_for (std::chrono::seconds (0)) == std::future_status::ready; }));
        step();
    };

    // A click does its own work on the message thread, for longer on a busy machine.
    const auto click = [&] (const char* what, const std::function<void()>& action)
    {
        // The action's own time has its own limit and is kept out of the gaps, which cover what
        // comes after it.
        EXPECT_LT (gaps.leaveOut (action), longestClickMs) << what;
        step();
    };

    onJob ([this] { signIn(); });
    click ("a heart", [&] { clickHeart (packs, 9, rowOf ("Body")); });
    EXPECT_TRUE (heartIsSet ("Body")) << "at once";

    auto& presets = views->presets;
    click ("the presets", [&] { showPresets(); });
    click ("a favourite", [&] { clickHeart (presets, 11, 0); });
    click ("a preset load", [&] { doubleClick (presets, getCell (presets, 1, 1)); });
    click ("the favourites", [&] { views->showOnly (&views->favourites); });
    onJob ([&] { account.signOut(); });
    onJob ([this] { signIn(); });
    // Both are read while the file is still locked; what follows the release is not measured.
    EXPECT_LT (gaps.getLongestMs(), longestGapMs);
    EXPECT_EQ (databaseCalls.count(), 0);

    // What the database holds comes once the other process lets go.
    views->showOnly (&packs);
    tick();
    EXPECT_FALSE (heartIsSet ("Air"));
    otherProcess.release();
    EXPECT_TRUE (pumpUntil (
        [&]
        {
            // The hearts set during the lock may have failed and said so; the alert is answered
            // here so that it does not stay in the way.
            if (findAlert() != nullptr)
                answerAlert ("OK");

            tick();
            return heartIsSet ("Air");
        }));
}

TEST_F (Browsers, GatherFavouritesAndLeadBackToTheirOwners)
{
    signIn();
    fillLibrary();
    // Three hearts from three places: row 3 is the user preset "Lead 10", then a trace, then row 1
    // of the pack, "Air".
    clickHeart (showPresets(), 11, 3);
    getManager (ProgramType::tracerModel).setProgramFavourited ("Gear", "Rack", true);
    views->showPackContents ("Studio");
    tick();
    clickHeart (views->packs, 9, 1);

    auto& browser = views->favourites;
    views->showOnly (&browser);
    tick();
    ASSERT_EQ (getColumn (browser, 3), (Texts { "My Trace: Individual Model", "My Preset", "Artist" }));
    EXPECT_EQ (getColumn (browser, 11), (Texts { "", "Start low", "Start low" }));
    renderToPng (browser, "browser-favourites");

    clickHeart (browser, 12, 1);
    tick();
    EXPECT_EQ (getManager (ProgramType::userPreset).isProgramFavourited ("Rock", "Lead 10"), false);
    // The row whose heart was just taken stays for now, so a wrong click can be undone. It is gone
    // when the browser is shown the next time.
    EXPECT_EQ (getColumn (browser).size(), 3u);

    rightClick (browser, getCell (browser, 1, 0));
    choose ("Show in My Traces Browser");
    // Row 2 is the tracer model; the compressor of the same name is row 1, so the type has to be
    // looked at too.
    EXPECT_EQ (getTable (views->traces).getSelectedRow(), 2);

    views->showOnly (&browser);
    ASSERT_EQ (getColumn (browser), (Texts { "Rack", "Air" }));
    rightClick (browser, getCell (browser, 1, 1));
    choose ("Show in Artist Expansion Browser");
    EXPECT_EQ (getTable (views->packs).getSelectedRow(), 1);
}

TEST_F (Browsers, PlaceTheirControlsTableAndFilterStripAsTheirLayoutGives)
{
    fillLibrary();
    auto& browser = showPresets();
    auto& table = getTable (browser);
    juce::Component* strip = nullptr;

    // The strip has no text to find it by; it is the viewport among the browser's direct children.
    for (auto* child : browser.getChildren())
        if (dynamic_cast<juce::Viewport*> (child) != nullptr)
            strip = child;

    ASSERT_NE (strip, nullptr);
    const auto boundsOf = [&] (const char* text)
    { return getByText (browser, text, Search::includeHidden).getBounds(); };

    // At the design size: the derived numbers of the layout.
    browser.setSize (TableBrowser::designWidth, TableBrowser::designHeight);
    // Without the strip the table takes all below the bar of controls: 25 and 413 make up the
    // height of 438.
    EXPECT_EQ (table.getBounds(), juce::Rectangle (0, 25, 1154, 413));
    EXPECT_EQ (boundsOf ("Close browser view"), juce::Rectangle (1131, 3, 18, 18));
    EXPECT_EQ (boundsOf ("Toggle browser filter view"), juce::Rectangle (185, 3, 18, 18));
    EXPECT_EQ (boundsOf ("Reset filter selection"), juce::Rectangle (165, 3, 18, 18));
    EXPECT_EQ (getChild<IconTextEditor> (browser).getBounds(), juce::Rectangle (4, 3, 150, 18));

    for (auto* child : browser.getChildren())
    {
        if (auto* notice = dynamic_cast<juce::Label*> (child))
        {
            // Centred at 800 by 280: (1154 - 800) / 2 is 177, and (438 - 280) / 2 is 79.
            EXPECT_EQ (notice->getBounds(), juce::Rectangle (177, 79, 800, 280));
        }
    }

    clickButton (browser, "Toggle browser filter view");
    tick();
    // The open strip and the table share the 413 pixels, 206 each; the odd pixel stays free at the
    // bottom.
    EXPECT_EQ (strip->getBounds(), juce::Rectangle (0, 25, 1154, 206));
    EXPECT_EQ (table.getBounds(), juce::Rectangle (0, 231, 1154, 206));

    // At any size the strip ends where the table begins, which is where the layout puts the table's top.
    for (int width = TableBrowser::designWidth / 2; width <= TableBrowser::designWidth; width += 7)
    {
        const int height = juce::roundToInt (width * (double) TableBrowser::designHeight / TableBrowser::designWidth);
        browser.setSize (width, height);
        EXPECT_EQ (strip->getBottom(), table.getY()) << width << " x " << height;
        // The division cuts off. At a width of 577 the height is 219, so the table starts at 115
        // (from 115.5) and the strip at 12 (from 12.5).
        EXPECT_EQ (table.getY(), 231 * height / TableBrowser::designHeight) << width << " x " << height;
        EXPECT_EQ (strip->getY(), 25 * height / TableBrowser::designHeight) << width << " x " << height;
    }
}

TEST_F (Browsers, MoveFilterListsByTheirHeadersAndResizeThemAtTheirRightEdges)
{
    fillLibrary();
    auto& browser = showPresets();
    clickButton (browser, "Toggle browser filter view");
    tick();

    // The lists from left to right, by their titles.
    const auto getOrder = [&]
    {
        auto lists = findChildren<BrowserFilterListComponent> (browser);
        // Sorted by position, because the order of the children need not follow a drag.
        std::ranges::sort (lists, {}, [] (auto* list) { return list->getX(); });
        juce::StringArray titles;

        for (auto* list : lists)
            titles.add (list->getName());

        return titles.joinIntoString (" | ");
    };

    const auto before = getOrder();
    auto& folder = getList (browser, "Folder");
    ASSERT_TRUE (before.startsWith ("Folder | Artist Pack | Artist Preset")) << before;

    // Dragged past half of its neighbour, a list takes the neighbour's place; dragged far above the strip, it goes
    // back to where it was.
    const auto headerCentre = folder.getHeader().getLocalBounds().getCentre().withX (40);
    // The sideways part is the same as in the second drag below, so it is the 120 pixels upwards
    // alone that call the move off.
    drag (folder.getHeader(), { folder.getWidth() + 50, -120 }, headerCentre);
    tick();
    EXPECT_EQ (getOrder(), before);

    drag (folder.getHeader(), { folder.getWidth() + 50, 0 }, headerCentre);
    tick();
    EXPECT_TRUE (getOrder().startsWith ("Artist Pack | Folder | Artist Preset")) << getOrder();

    // The resize cursor shows over the 5 pixels at a header's right end, and only there.
    auto& header = getList (browser, "Category").getHeader();
    const juce::MouseCursor resize (juce::MouseCursor::LeftRightResizeCursor);
    // 2 pixels from the right end is inside the zone; a third of the way along, below, is outside
    // it.
    moveMouse (header, juce::Point (header.getWidth() - 2, header.getHeight() / 2));
    EXPECT_TRUE (header.getMouseCursor() == resize);
    moveMouse (header, juce::Point (header.getWidth() / 3, header.getHeight() / 2));
    EXPECT_FALSE (header.getMouseCursor() == resize);
}
