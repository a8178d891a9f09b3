/*
 * Follows the user between the exchange's views: home, lists, profiles, search results and the way
 * back. Most tests act on the window and then read the latest list request, whose parameters show
 * which view, order and filter the window believes it is in. Others count requests, to prove that
 * a page is fetched when it comes into view and not again. The remaining ones pin down positions
 * and sizes, partly at several scales, with the expected pixels worked out in the test.
 */
#include "ui/exchange/ExchangeWindowFixture.h"
#include "ui/exchange/items/ArtistPackItemV2.h"
#include "ui/exchange/lists/ItemListViewerWithNav.h"
#include "ui/exchange/lists/SearchResultsView.h"

using namespace exchange_test;
using namespace support;

namespace
{
struct Navigation : ExchangeWindowFixture
{
    Navigation() { openDiscover(); }

    /** The parameters of the latest request for a list. */
    std::string lastQuery() const
    {
        const auto requests = server.getRequests (listPath);

        // Keeps back() off an empty list and gives a readable mismatch instead.
        if (requests.empty())
            return "no request";

        const auto& request = requests.back();
        std::string text;

        for (const auto* name : { "page", "sort", "search", "user_name", "entity_type" })
            text += request.getParameter (name) + ";";

        return text;
    }

    void choose (const juce::String& boxName, const juce::String& itemText) const
    {
        click (get<juce::ComboBox> (window(), boxName));
        // The menu opens with a delay, so its entries have to be awaited before one can be chosen.
        ASSERT_TRUE (pumpUntil ([] { return ! getMenuItems().isEmpty(); }));
        ASSERT_TRUE (chooseMenuItem (itemText));
        settle();
    }

    void search (const juce::String& text) const
    {
        click (getChild<DiscoverSearchBar> (window()));
        typeText (window(), text);
        // The indicators appear with the typing and go with the reply, so this wait spans both the
        // pause and the request.
        ASSERT_TRUE (pumpUntil ([this] { return findChild<juce::ProgressBar> (window()) == nullptr; }));
    }
};
} // namespace

TEST_F (Navigation, ShowAllOpensAListThatSortsAndFiltersAndLeadsBack)
{
    clickAndSettle (row ("Trending"), "Show all");
    EXPECT_EQ (lastQuery(), "1;desc_hotness;;;;");
    // One full page; the later ones are fetched on scrolling.
    EXPECT_EQ (count<LumenItem> (window()), 36u);
    EXPECT_NE (findByText<juce::Label> (window(), "Trending"), nullptr);
    takePicture ("list");

    choose ("Sort", "Oldest");
    choose ("Filter", "Compressor");
    // The two choices add up in one query, and the list starts again at page 1.
    EXPECT_EQ (lastQuery(), "1;asc_datetime;;;compressor;");

    choose ("Sort", "Bookmarked");
    EXPECT_TRUE (shows ("No search results found."));
    takePicture ("list-empty");

    clickAndSettle (window(), "Back");
    EXPECT_EQ (window().getCurrentView(), View::home);
    EXPECT_EQ (findByText (window(), "Back"), nullptr);

    clickButton (window(), "Exit Discover");
    EXPECT_EQ (editor->calls.joinIntoString (","), "exit");
}

TEST_F (Navigation, ProfilesStackUpAndBackRestoresEachQuery)
{
    openList (LumenSortOrder::oldest, "warm");
    clickAndSettle (tile ("Warm Vocal"), "Bookmark");
    // The author's name on a tile works as a link to that author's profile.
    click (get<juce::Label> (tile ("Warm Vocal"), "mara_vale"));
    settle();
    EXPECT_EQ (lastQuery(), "1;desc_datetime;;mara_vale;;");

    window().showUserProfile ("ribbon_room");
    settle();
    EXPECT_EQ (lastQuery(), "1;desc_datetime;;ribbon_room;;");

    // Back undoes one profile at a time. The last step also returns the list's order and search
    // text, both in the request and in the search bar.
    clickAndSettle (window(), "Back");
    EXPECT_EQ (lastQuery(), "1;desc_datetime;;mara_vale;;");
    clickAndSettle (window(), "Back");
    EXPECT_EQ (lastQuery(), "1;asc_datetime;warm;;;");
    EXPECT_EQ (window().getSearchBarText(), "warm");

    window().requestMyProfileScreen();
    settle();
    EXPECT_EQ (window().getCurrentView(), View::myProfile);
    takePicture ("own-profile");
    // The own profile was opened over the "warm" list, yet Back leads home and not to that list.
    clickAndSettle (window(), "Back");
    EXPECT_EQ (window().getCurrentView(), View::home);

    // Cuts off the replies midway, which the window reports as a failed connection. The view still
    // switches to the profile, but must not stay at "Loading...".
    server.route ("", "/", Reply { .body = "cut", .delivery = Reply::Delivery::cutShort });
    window().requestMyProfileScreen();
    settle();
    takePicture ("own-profile-offline");
    EXPECT_TRUE (answerAlert ("Close").startsWith ("Error: An error has occurred while trying to connect"));
    EXPECT_EQ (window().getCurrentView(), View::myProfile);
    EXPECT_FALSE (shows ("Loading..."));
}

TEST_F (Navigation, OverThePackBrowserASwitchOnlyUncoversTheCurrentView)
{
    editor->packBrowser.setVisible (true);
    // With the pack browser on top, the request for a list merely hides the browser: the view
    // underneath is still home and no list opens.
    openList (LumenSortOrder::newest);
    EXPECT_EQ (window().getCurrentView(), View::home);
    EXPECT_FALSE (editor->packBrowser.isVisible());
}

TEST_F (Navigation, APageIsFetchedOnceWhenItComesIntoView)
{
    openList (LumenSortOrder::newest);
    EXPECT_EQ (server.getRequests (listPath).size(), 1u);

    // Far more turns than needed to reach the end, so a page asked for again on scrolling would
    // show up in the count.
    for (int i = 0; i < 20; ++i)
    {
        turnWheel (window(), -0.5f);
        settle();
    }

    EXPECT_EQ (server.getRequests (listPath).size(), 2u);
    // 36 items of the first page and 13 of the second.
    EXPECT_EQ (count<LumenItem> (window()), 49u);
}

TEST_F (Navigation, TheListsLayoutAsksForNoPageAndWhatItUncoversIsFetchedAfterIt)
{
    openList (LumenSortOrder::newest);
    ASSERT_EQ (server.getRequests (listPath).size(), 1u);
    auto& list = getChild<ItemListViewerWithNav> (window());
    // Viewers exist for pages that are not loaded yet, so the second one can be watched before its
    // request.
    const auto pages = findChildren<SinglePageItemViewer> (list);
    ASSERT_GE (pages.size(), 2u);

    // Tall enough for the view to reach the second page.
    list.setSize (list.getWidth(), 1400);
    // Checked before any message is handled: resizing must not start a request from inside the
    // layout, and so no progress window may be open yet. The request goes out during settle().
    EXPECT_EQ (pages[1]->loadState, SinglePageItemViewer::LoadState::neverRequested);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);

    settle();
    ASSERT_EQ (server.getRequests (listPath).size(), 2u);
    EXPECT_EQ (server.getRequests (listPath).back().getParameter ("page"), "2");

    // Each scale lays the list out again, and the request count below shows that loaded pages are
    // kept.
    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        window().setScale (scale);
        settle();
        takePicture ("list-" + juce::String (juce::roundToInt (scale * 100)));
    }

    EXPECT_EQ (server.getRequests (listPath).size(), 2u);
}

TEST_F (Navigation, AListSurvivesAnEndlessOrFailingResult)
{
    // A reply that claims two billion pages. The list makes a viewer per page, so the number has
    // to be capped at maxPages.
    server.route ("GET", "/v1/presets",
                  jsonReply (makePage (Json::array ({ makeItem ("1", "One") }), 1, 2'000'000'000)));
    openList (LumenSortOrder::newest);
    EXPECT_EQ (count<SinglePageItemViewer> (window()), (size_t) ItemListViewerWithNav::maxPages);

    server.route ("GET", "/v1/presets", makeRefusal());
    scrollTo (5000);
    EXPECT_EQ (answerAlert ("Close"), "Error: Not today");

    server.clearRequests();
    // One pixel further is enough to make the view look at its pages again. The failed page is
    // still in sight but is not requested a second time, which would otherwise raise an alert on
    // every scroll.
    scrollTo (5001);
    settle();
    EXPECT_TRUE (server.getRequests (listPath).empty());
}

TEST_F (Navigation, AnArtistsItemsGoOnInTheRowOfTheLastPack)
{
    addPacks ({ "A", "B", "C", "D" }, "mara_vale");
    // The second call keeps the first four packs, so the window now knows five. The profile shows
    // the four by its own artist.
    addPacks ({ "Another artist's" });
    window().showUserProfile ("mara_vale");
    settle();

    ASSERT_EQ (count<ArtistPackItemV2> (window()), 4u);
    auto& lastPack = get<ArtistPackItemV2> (window(), "D");
    // The first item stands one column, 450 pixels, to the right of the last pack and at the same
    // height, instead of starting a new row.
    EXPECT_EQ (getChild<LumenItem> (window()).getScreenPosition(), lastPack.getScreenPosition().translated (450, 0));
    takePicture ("artist-profile");

    click (lastPack);
    // The exchange is left before the pack is opened, and the log keeps that order.
    EXPECT_EQ (editor->calls.joinIntoString (","), "exit,pack D");
}

TEST_F (Navigation, TypingSearchesPacksAtOnceAndTheExchangeAfterAPause)
{
    addPacks ({ "Warm Tape", "Low End" });
    // Replaces the local search with a fixed answer. A found name becomes a tile only if the
    // window has a pack of that name, so "Not installed" yields none.
    window().getSearchResultsView().setLocalSearchProvider (
        [] (const std::string&, SearchResultCallback report) {
            report ("Artist Expansions", { { "Warm Tape", "", {} }, { "Not installed", "", {} } }, 1.0);
        });

    // The capital and the trailing space are gone from the query, and the pack browser is later
    // opened with the same tidied text.
    search ("Warm ");
    EXPECT_EQ (lastQuery(), "1;desc_relevance;warm;;;");
    EXPECT_EQ (count<ArtistPackItemV2> (window()), 1u);
    EXPECT_EQ (count<LumenItem> (window()), 6u);
    takePicture ("search");

    clickButton (window(), "Open in browser");
    EXPECT_EQ (editor->calls.joinIntoString (","), "exit,packs warm");

    clickAndSettle (row ("From the Community"), "Show all");
    // The row was ordered by relevance; its full list keeps the text but starts with the newest.
    EXPECT_EQ (lastQuery(), "1;desc_datetime;warm;;;");
}

TEST_F (Navigation, FoundItemsAreGroupedByAuthorAndTheirRowsAct)
{
    auto items = Json::array();

    // Even numbers belong to ann and odd ones to zoe, and item 1 is the one whose name matches the
    // search.
    for (int i = 0; i < 8; ++i)
        items.push_back (
            makeItem (std::to_string (i), i == 1 ? "Hit" : std::to_string (i), i % 2 == 0 ? "ann" : "zoe"));

    server.route ("GET", "/v1/presets", jsonReply (makePage (items)));
    search ("hit");

    juce::StringArray names;

    for (auto* found : findChildren<LumenItem> (window()))
        names.add (found->getName());

    // The author of the match comes first with all four items, match in front; ann fills up the
    // remaining two of the six places.
    EXPECT_EQ (names.joinIntoString (" "), "Hit 3 5 7 0 2");

    const auto& found = window().getSearchResultsView().getResults ("Discover");
    ASSERT_FALSE (found.empty());
    // A copy, because the actions called below change the view and may replace the results the
    // reference points to.
    const auto author = found.front();
    ASSERT_FALSE (author.children.empty());
    author.children.front().action();
    // The item's action opens the name dialog, whose message is empty.
    EXPECT_EQ (answerAlert ("Cancel"), "Download Trace: ");

    author.action();
    settle();
    EXPECT_EQ (lastQuery(), "1;desc_datetime;;zoe;;");
}

TEST_F (Navigation, AFailedSearchFindsNothingAndAnEmptyFieldLeadsBack)
{
    server.route ("GET", "/v1/presets", makeRefusal());
    search ("x");
    EXPECT_TRUE (shows ("No search results found."));
    // Unlike a failed list, a failed search raises no alert, which would interrupt the typing.
    EXPECT_EQ (findAlert(), nullptr);
    takePicture ("search-empty");

    // Removes the one letter typed, and the empty field closes the search.
    pressKey (window(), juce::KeyPress::backspaceKey);
    settle();
    EXPECT_EQ (window().getCurrentView(), View::home);
}

TEST_F (Navigation, TheTopBarSitsWhereTheLayoutPlacesIt)
{
    clickAndSettle (row ("Trending"), "Show all");
    ASSERT_EQ (window().getScale(), 1.0);

    auto& searchBar = getChild<DiscoverSearchBar> (window());
    auto& back = get<juce::Button> (window(), "Back");

    // The first entry spells out the pair's types and the others follow it. The menus line up with
    // the search bar: Filter starts at its left edge, 1091, and Sort ends at its right edge, 1232
    // + 134 = 1366.
    for (const auto& [text, area] : { std::pair ("Exit Discover", juce::Rectangle (1380, 18, 17, 17)),
                                      { "Back", { 1049, 16, 32, 32 } },
                                      { "Filter", { 1091, 60, 134, 32 } },
                                      { "Sort", { 1232, 60, 134, 32 } } })
        EXPECT_EQ (get (window(), text).getBounds(), area) << text;

    EXPECT_EQ (searchBar.getBounds(), juce::Rectangle (1091, 16, 275, 32));

    // The clear button is a square of half the bar's height, a fortieth of its width from the right end.
    search ("warm");
    auto& clear = get<juce::Button> (searchBar, "buttonClear");
    EXPECT_TRUE (clear.isVisible());
    // A fortieth of 275 is 6.875, so the left edge is 275 - 6.875 - 16 = 252.125, cut to 252.
    EXPECT_EQ (clear.getBounds(), juce::Rectangle (252, 8, 16, 16));

    // The colour fills the whole button, corners included.
    EXPECT_EQ (getPixel (back, 0, 0), getLumenDarkColour().getARGB());
    EXPECT_EQ (getPixel (back, 31, 31), getLumenDarkColour().getARGB());
}

TEST_F (Navigation, TheTopBarFollowsItsLayoutAtEveryScale)
{
    clickAndSettle (row ("Trending"), "Show all");

    juce::Label* title = nullptr;

    // The title has no fixed text to search for, so it is taken as the last label among the
    // window's direct children. Another label added after it would be picked instead.
    for (auto* child : window().getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            title = label;

    ASSERT_NE (title, nullptr);

    for (const double s : { 0.5, 0.7, 0.75, 0.85, 1.0 })
    {
        window().setScale (s);
        settle();

        // Most children take their rectangles scaled and cut to whole pixels; the back button and the title round
        // theirs. The menus stand 12 units below the search bar as it lies in pixels, and the list 8 below them.
        const auto truncated = [s] (double x, double y, double w, double h)
        { return juce::Rectangle ((int) (x * s), (int) (y * s), (int) (w * s), (int) (h * s)); };
        const auto rounded = [s] (double x, double y, double w, double h)
        {
            return juce::Rectangle (juce::roundToInt (x * s), juce::roundToInt (y * s), juce::roundToInt (w * s),
                                    juce::roundToInt (h * s));
        };

        // The whole-number division gives 1330 + 36 = 1366, the right edge shared by the search
        // bar and the Sort menu.
        const int right = 1330 + (1403 - 1330) / 2;
        // Scaling down, cutting and scaling back loses a little: at 0.7 the bar's 16 and 32 become
        // 11 and 22 pixels, or 15.7 and 31.4 units, so the menus start at 59 and not at 60.
        const int menuTop = (int) ((int) (16 * s) / s + (int) (32 * s) / s + 12);
        const auto trace = "at " + juce::String (s);

        EXPECT_EQ (get (window(), "Exit Discover").getBounds(), truncated ((int) (1403 - 22.5), 18, 17, 17)) << trace;
        EXPECT_EQ (getChild<DiscoverSearchBar> (window()).getBounds(), truncated (right - 275, 16, 275, 32)) << trace;
        EXPECT_EQ (get (window(), "Back").getBounds(), rounded (right - 317, 16, 32, 32)) << trace;
        EXPECT_EQ (get (window(), "Filter").getBounds(), truncated (right - 275, menuTop, 134, 32)) << trace;
        EXPECT_EQ (get (window(), "Sort").getBounds(), truncated (right - 134, menuTop, 134, 32)) << trace;
        EXPECT_EQ (getChild<ItemListViewerWithNav> (window()).getY(), (int) ((menuTop + 32 + 6 + 2) * s)) << trace;
        EXPECT_EQ (title->getBounds(), rounded (34, 16, 250, 30)) << trace;

        renderToPng (*editor, "exchange-top-bar-" + juce::String (juce::roundToInt (s * 100)));
    }
}

TEST_F (Navigation, PagesAreCountedInUnfilledPagesFromUnderTheProfile)
{
    addPacks ({ "A", "B", "C", "D" }, "mara_vale");
    Json items = Json::array();

    for (int i = 0; i < ItemListViewerWithNav::itemsPerPage; ++i)
        items.push_back (makeItem (std::to_string (i), "Item " + std::to_string (i)));

    // Three pages are announced, and the user details make this an artist's profile.
    auto page = makePage (items, 1, 3);
    page["user_info"] = { { "name", "mara_vale" }, { "user_type", "verified_artist" } };
    server.route ("GET", "/v1/presets", jsonReply (page));
    window().showUserProfile ("mara_vale");
    settle();
    ASSERT_EQ (server.getRequests (listPath).size(), 1u);

    // Four packs take two rows, and the pages start in the second: page 1 holds 13 rows, and page 2, not yet filled,
    // the 12 of a full page.
    const auto pages = findChildren<SinglePageItemViewer> (window());
    ASSERT_EQ (pages.size(), 3u);
    ASSERT_EQ (window().getScale(), 1.0);
    EXPECT_EQ (pages[0]->getY(), 215 + 2 * 98 - 98);
    // Three items fit in a row. Two stand beside the last pack and the other 34 need twelve more
    // rows, which makes 13.
    EXPECT_EQ (pages[0]->getHeight(), 13 * 98);
    // The last of those rows holds a single item, so page 2 begins in it, one row above the end of
    // page 1.
    EXPECT_EQ (pages[1]->getY(), pages[0]->getBottom() - 98);
    EXPECT_EQ (pages[1]->getHeight(), 12 * 98);

    // Counted from 215 in steps of 1176, the view's bottom edge is on page 2 while page 2 itself starts lower.
    auto& viewport = getChild<ExchangeViewport> (window());
    // That is 1411, while page 2 starts at 313 + 1274 - 98 = 1489. A check against the viewers'
    // real positions would not ask for page 2 yet.
    const int bottom = 215 + 1176 + 20;
    ASSERT_LT (bottom, pages[1]->getY());
    viewport.setViewPosition (0, bottom - viewport.getViewHeight());
    settle();
    ASSERT_EQ (server.getRequests (listPath).size(), 2u);
    EXPECT_EQ (server.getRequests (listPath).back().getParameter ("page"), "2");
}

TEST_F (Navigation, ThePauseWaitsForTheTextThatItWasStartedWith)
{
    const auto searchesFor = [this] (const std::string& text)
    {
        // Looks through all the list requests, since their number depends on how fast the keys
        // arrive.
        return std::ranges::any_of (server.getRequests (listPath),
                                    [&] (const auto& request) { return request.getParameter ("search") == text; });
    };

    // The searches run on the exchange's one worker: once it is idle, none is under way.
    auto& results = window().getSearchResultsView();
    // Both conditions are needed: the worker may be idle while its result still waits to be shown,
    // and the indicators go only when it is.
    const auto answered = [&, &pool = processor->lumenManager.getThreadPool()]
    { return pool.getNumJobs() == 0 && findChild<juce::ProgressBar> (results) == nullptr; };

    auto& searchBar = getChild<DiscoverSearchBar> (window());
    click (searchBar);
    typeText (window(), "warm");

    // Where the keys come slower than the pause, a search has already gone out, and another may follow the reply: let
    // them end, and start again.
    ASSERT_TRUE (pumpUntil (answered));
    server.clearRequests();
    // Starts a new pause with "warm" in the field; the indicators show at once, before any
    // request.
    results.refresh (true);
    EXPECT_NE (findChild<juce::ProgressBar> (results), nullptr);

    // Changed behind the pause's back, the text is not searched, and the pause goes on.
    searchBar.setText ("cold", false);
    // Has to last longer than the pause, or the check below would prove nothing.
    pumpFor (700);
    EXPECT_FALSE (searchesFor ("cold") || searchesFor ("warm"));

    // The field holds the pause's own text again, so the search now goes out without another
    // refresh.
    searchBar.setText ("warm", false);
    ASSERT_TRUE (pumpUntil ([&] { return searchesFor ("warm"); }));

    // Every refresh shows the indicators, until a reply takes them away.
    ASSERT_TRUE (pumpUntil (answered));
    // Even with an empty field, a refresh brings the indicators back; the wait above made sure
    // that none were left over.
    searchBar.setText ({}, false);
    results.refresh (true);
    EXPECT_NE (findChild<juce::ProgressBar> (results), nullptr);
}
