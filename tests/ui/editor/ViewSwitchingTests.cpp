/*
 * Drives a whole editor through its sidebar and its own show and toggle methods, then checks which
 * view shows, which entry is highlighted and what comes back when the editor is opened again. The
 * fixture opens an editor before each test body, and a further open() moves on to the next editor,
 * so views are fetched through the editor again after it. Views are found by type in the component
 * tree. The tests leave one view open on purpose before asking for the next, since closing the old
 * one is half of what they check.
 */
#include "ui/editor/EditorTest.h"

using namespace support;

namespace
{
class ViewSwitching : public EditorTest
{
protected:
    ViewSwitching() { open(); }

    // Gives the title of the first selected header, or an empty string when none is selected, so
    // that a missing highlight fails the comparison with a title.
    juce::String getHighlightedEntry()
    {
        for (auto* entry : findChildren<CustomConcertinaPanel::PanelHeader> (find<SidebarComponent>()))
            if (entry->isSelected())
                return entry->getTitle();

        return {};
    }

    // The search passes over hidden components, so a browser that exists but is closed is not
    // listed. Tests compare the whole vector, which makes a second open browser fail as well as a
    // missing one.
    std::vector<TableBrowser*> getShownBrowsers() { return findChildren<TableBrowser> (*editor); }
};
} // namespace

TEST_F (ViewSwitching, EachEntryOpensItsViewAndClosesTheOthers)
{
    // The pointers are taken once, before the first click, so all three views must already exist
    // while closed and must live until the loop ends.
    const std::pair<juce::String, juce::Component*> entries[] {
        { "Discover", &find<LumenMainComponent>() },
        { "My Library", &editor->getPresetTabs() },
        { "My Favorites", &find<FavouritesBrowserComponent>() },
    };

    // Each click is followed by a check of all three views, nine in all: the one just opened has
    // to show and the other two must not. Every view stays open until the next click, which
    // therefore has something to close.
    for (const auto& [title, view] : entries)
    {
        clickSidebarEntry (title);

        // Nobody is signed in here, so Discover raises this alert, which must be answered before
        // the next entry is clicked.
        if (view == &find<LumenMainComponent>())
        {
            EXPECT_EQ (answerAlert ("OK"), "Error: Please log-in through the account section first.");
        }

        EXPECT_EQ (getHighlightedEntry(), title);
        // The title becomes part of the file name: "My Library" gives "editor-my-library".
        renderToPng (*editor, "editor-" + title.toLowerCase().replaceCharacter (' ', '-'));

        for (const auto& [otherTitle, other] : entries)
            EXPECT_EQ (other->isShowing(), other == view) << title << " and " << otherTitle;
    }

    clickSidebarEntry ("Capture My Gear");
    EXPECT_EQ (getHighlightedEntry(), "Capture My Gear");
    EXPECT_TRUE (find<TracerComponent>().isShowing());
    // The loop ended with the favourites open, and they are a table browser too, so an empty list
    // shows that this entry closed them.
    EXPECT_TRUE (getShownBrowsers().empty());
    renderToPng (*editor, "editor-capture");

    clickSidebarEntry ("Mix Assistant");
    EXPECT_EQ (getHighlightedEntry(), "Mix Assistant");
    EXPECT_TRUE (find<ModalOverlayComponent>().isShowing());
    EXPECT_FALSE (find<TracerComponent>().isShowing());
    renderToPng (*editor, "editor-assistant");
}

TEST_F (ViewSwitching, TheUpdatePageIsModal)
{
    clickSidebarEntry ("Update");
    EXPECT_EQ (getHighlightedEntry(), "Update");
    // Showing is not enough for this page: it must also hold the modal state.
    EXPECT_TRUE (find<SoftwareUpdateViewComponent>().isCurrentlyModal());
    renderToPng (*editor, "editor-update");
}

TEST_F (ViewSwitching, DiscoverClosesFromItsLandingViewAndReturnsToItFromElsewhere)
{
    auto& window = find<LumenMainComponent>();
    editor->showLumenView (ExchangeViews::Page::discover);
    // Moves the window off its landing view, so that the next request for the same page has
    // somewhere to return from.
    window.showArtistExpansions();

    editor->showLumenView (ExchangeViews::Page::discover);
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getCurrentView(), LumenMainComponent::ExchangeViewType::home);

    // The same call now closes the window, because the landing view is already the one on show.
    editor->showLumenView (ExchangeViews::Page::discover);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (ViewSwitching, ThePresetTabsCloseOnlyForTheTabThatTheyShow)
{
    auto& library = *editor;
    // Tab 1 is opened first, so the call for tab 0 meets open tabs that show another one, and has
    // to switch instead of closing.
    library.togglePresetTabs (1);
    library.togglePresetTabs (0);
    EXPECT_TRUE (library.getPresetTabs().getPanel (ProgramType::userPreset).isShowing());

    auto& saveButton = getByText<juce::Button> (library.getPresetTabs(), "Save current preset");
    tick();
    // Seen disabled first, so that the parameter change below is what enables it. Both readings
    // follow a tick().
    EXPECT_FALSE (saveButton.isEnabled());

    plugin.set (0, 0.1f);
    tick();
    EXPECT_TRUE (saveButton.isEnabled());

    // Tab 0 is the one on show this time, so the call that switched to it before now closes the
    // tabs.
    library.togglePresetTabs (0);
    EXPECT_FALSE (library.getPresetTabs().isVisible());
}

TEST_F (ViewSwitching, OneBrowserShowsAtATimeAndComesBackWithTheNextEditor)
{
    // Opened only to be replaced: browsing the traces must close it.
    editor->togglePackBrowser();
    editor->browseStoredTraces ({ ProgramType::compressorTrace, true, {}, {} });
    EXPECT_EQ (getShownBrowsers(), std::vector<TableBrowser*> { &editor->getTraceBrowser() });

    open();
    // The expected pointer is fetched from the editor after open(), not kept from before it.
    EXPECT_EQ (getShownBrowsers(), std::vector<TableBrowser*> { &editor->getTraceBrowser() });
    // The compressor type that was asked for in the first editor must come back along with the
    // browser.
    EXPECT_EQ (editor->getTraceBrowser().getTraceTypeMode(), TraceTypeMode::compressors);

    // Replaces the traces as the browser to come back, which shows that the latest choice is the
    // one kept.
    editor->showFavouritesBrowser (true);
    open();
    EXPECT_EQ (getShownBrowsers(), std::vector<TableBrowser*> { &find<FavouritesBrowserComponent>() });
}

TEST_F (ViewSwitching, TheTraceBrowsersCloseButtonAndTheEditorsToggleShowEveryTraceAfresh)
{
    auto& traces = editor->getTraceBrowser();
    // Narrows the browser to compressors, so that finding it at "all" further down proves a reset.
    editor->browseStoredTraces ({ ProgramType::compressorTrace, true, {}, {} });
    clickButton (traces, "Close Browser");
    EXPECT_TRUE (getShownBrowsers().empty());

    // With the packs open, the trace toggle has to switch browsers, not just open one.
    editor->togglePackBrowser();
    editor->toggleTraceBrowser();
    EXPECT_EQ (getShownBrowsers(), std::vector<TableBrowser*> { &traces });
    EXPECT_EQ (traces.getTraceTypeMode(), TraceTypeMode::all);

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        // Gives 800 x 476, 1200 x 714 and 1600 x 952, so the proportions stay the same.
        editor->setSize (juce::roundToInt (1600 * scale), juce::roundToInt (952 * scale));
        renderToPng (*editor, "editor-traces-" + juce::String (scale));
    }

    editor->toggleTraceBrowser();
    EXPECT_TRUE (getShownBrowsers().empty());
}

TEST_F (ViewSwitching, ThePackBrowserComesBackOverAllPacksWithItsSearch)
{
    // Goes through the editor at every call, so after open() it reads the field of the new one.
    // Hidden fields are searched too.
    const auto getSearchText = [this]
    { return getChild<BrowserSearchField> (editor->getPackBrowser(), Search::includeHidden).getText(); };

    editor->showPackBrowser ("air");
    EXPECT_EQ (getSearchText(), "air");

    open();
    EXPECT_EQ (editor->getPackBrowser().getMode(), PackBrowserComponent::BrowserMode::AllPacks);
    EXPECT_EQ (getSearchText(), "air");
}

TEST_F (ViewSwitching, TheQuickSearchFindsAStoredPreset)
{
    auto& presets = processor.bankStore->getUserPresetsManager();
    // An empty string means that saving succeeded. The test stops otherwise, as the search would
    // have nothing to find.
    ASSERT_EQ (presets.saveProgram (processor.currentProgram, "Mine", "Warm Vocal"), "");

    auto& search = find<GlobalSearchComponent>();
    click (getChild<IconTextEditor> (search));
    // Lower case and only part of the name, while the preset is stored as "Warm Vocal".
    typeText (*editor, "warm");

    // The tree is not expected at once after typing, so the messages are pumped until it exists.
    EXPECT_TRUE (pumpUntil ([&] { return findChild<juce::TreeView> (search) != nullptr; }));
    EXPECT_GT (getChild<juce::TreeView> (search).getNumRowsInTree(), 1);
    renderToPng (*editor, "editor-search");
}
