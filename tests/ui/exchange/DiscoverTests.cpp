/*
 * Loads the landing page of the exchange window from a test server and checks what its cards,
 * rows, popups and pack tiles show and do, also when the server refuses, breaks off or sends
 * incomplete items. A test usually sets up packs or a route, lets the window make its request and
 * then looks up widgets by title or type. Replies can replace cards and tiles, so these are mostly
 * looked up anew after each step. What the window asks of the editor is read from the calls that
 * the editor records.
 */
#include "ui/exchange/BrowserHeader.h"
#include "ui/exchange/ExchangeWindowFixture.h"
#include "ui/exchange/discover/LandingPage.h"
#include "ui/exchange/items/ArtistPackItemV2.h"
#include "ui/exchange/items/ItemDetailsViews.h"

using namespace exchange_test;
using namespace support;

namespace
{
using Card = DiscoverBrowserFeatureCard;

// Serves both to see whether the offline link is up and to click it, so it has to follow the
// link's wording, line break included.
constexpr auto offlineText = "Whoops! Discover requires internet access.\nClick here to load your expansions.";

struct Discover : ExchangeWindowFixture
{
    // Searches on every call, because a reply may have replaced the card since the last one.
    Card& card (const juce::String& title) const { return get<Card> (window(), title); }

    // Joins the names in child order, so one comparison covers which widgets there are, how many
    // and in what order. A card without widgets gives an empty string.
    static juce::String listWidgets (juce::Component& view)
    {
        juce::StringArray names;

        for (auto* widget : findChildren<ExchangeWidget> (view))
            names.add (widget->getName());

        return names.joinIntoString (" ");
    }
};
} // namespace

TEST_F (Discover, OneRequestFillsTheCardsAndTheRows)
{
    addPacks ({ "Mara Vale Essentials", "Tape Room", "Low End", "Night Drive", "Big Drums", "Choir Loft" });
    openDiscover();

    const auto requests = server.getRequests (discoverPath);
    // The cards and all the rows must share one request; the body is read only after this has
    // held.
    ASSERT_EQ (requests.size(), 1u);
    const auto body = Json::parse (requests[0].body);
    juce::StringArray queries;

    // Sort order and page size are written together, so a request for 4 items by "desc_hotness"
    // reads "desc_hotness4".
    for (const auto& query : body["preset_requests"])
        queries.add (query["sort"].get<std::string>() + query["page_size"].dump());

    EXPECT_EQ (queries.joinIntoString (" "),
               "desc_hotness4 desc_datetime4 desc_datetime4 desc_datetime4 desc_bookmarked8");

    ASSERT_EQ (count<Card> (window()), 6u);
    EXPECT_EQ (findChildren<Card> (window()).back()->getBounds(), juce::Rectangle (1156, 70, 210, 298));
    // The three cards stand for different items, and each kind offers its own set of widgets.
    EXPECT_EQ (listWidgets (card ("Mara Vale Essentials")), "Folder");
    EXPECT_EQ (listWidgets (card ("Tracking Day")), "Download Folder");
    EXPECT_EQ (listWidgets (card ("Smooth Guitar")), "Download Audition");

    // The title and type lines keep their full width; the widgets lie over the end of the type line.
    ASSERT_EQ (window().getScale(), 1.0);
    const auto cardLabels = findChildren<juce::Label> (card ("Smooth Guitar"));
    const auto typeLine =
        std::ranges::find_if (cardLabels, [] (auto* label) { return label->getText().startsWith ("Trace"); });
    // The iterator is dereferenced next, so a card without a type line has to stop the test here.
    ASSERT_NE (typeLine, cardLabels.end());
    EXPECT_EQ ((*typeLine)->getBounds(), juce::Rectangle (8, 271, 210, 14));
    EXPECT_NE (findByText (card ("Mara Vale Essentials"), "Expansion ? 30+ days ago"), nullptr);
    EXPECT_EQ (getByText (card ("Smooth Guitar"), "Smooth Guitar", Search::visibleOnly).getBounds(),
               juce::Rectangle (8, 212, 210, 17));

    // Four tiles match the page size of 4 that was asked for these rows.
    for (const auto* title : { "Trending", "Latest", "Following", "Featured" })
        EXPECT_EQ (count<LumenItem> (row (title)), 4u) << title;

    // Six packs were added, but the row stops at four.
    EXPECT_EQ (count<ArtistPackItemV2> (row ("Artist Expansions")), 4u);
    EXPECT_EQ (findByText (row ("Bookmarked"), "Show all"), nullptr);
    EXPECT_FALSE (shows ("Loading..."));

    takePicture ("discover");
    scrollTo (800);
    takePicture ("discover-scrolled");
    // Back to the top, so the small picture shows the same part of the page as the first one.
    scrollTo (0);
    window().setScale (0.6);
    takePicture ("discover-small");
}

TEST_F (Discover, SignedOutItAsksForALoginAndLoadsAfterOne)
{
    window().showDiscoverHome();
    EXPECT_EQ (answerAlert ("OK"), "Error: Please log-in through the account section first.");
    // Nothing was requested, so no loading note may be left waiting for a reply.
    EXPECT_FALSE (shows ("Loading..."));
    takePicture ("signed-out");

    openDiscover();
    EXPECT_EQ (count<Card> (window()), 6u);
}

TEST_F (Discover, AFailureShowsTheOfflineLinkUnlessThePageWasFilledBefore)
{
    server.route ("POST", discoverPath, makeRefusal());
    openDiscover();
    EXPECT_EQ (answerAlert ("Close"), "Error: Not today");
    takePicture ("offline");

    // Hidden and shown again, the page shows its viewport until the next reply decides.
    auto& page = getChild<LandingPageViewportWrapper> (window());
    // While the offline link is up, the page holds no viewport that the search can find.
    EXPECT_EQ (findChild<ExchangeViewport> (page), nullptr);
    page.setVisible (false);
    page.setVisible (true);
    EXPECT_NE (findChild<ExchangeViewport> (page), nullptr);

    click (get (window(), offlineText));
    // The link both leaves the window and asks the editor for the packs.
    EXPECT_EQ (editor->calls.joinIntoString (","), "exit,packs -");

    // With the usual reply back, a new visit has to remove the link.
    server.removeLastRoute();
    window().showDiscoverHome();
    settle();
    EXPECT_FALSE (shows (offlineText));

    // From here on the page has been filled once, so a refusal must leave its content standing.
    server.route ("POST", discoverPath, makeRefusal());
    window().showArtistExpansions();
    // Coming back from another view asks for the landing page again, and this is the request that
    // is refused.
    clickAndSettle (window(), "Back");
    answerAlert ("Close");
    EXPECT_EQ (count<Card> (window()), 6u);
    EXPECT_EQ (count<LumenItem> (row ("Trending")), 4u);
}

TEST_F (Discover, ALoginThatCannotConnectLeadsToTheOfflineLinkToo)
{
    signIn (tom);
    // The reply breaks off in the middle, which is a failed connection and not a refusal with a
    // message of its own.
    server.route ("", "/", Reply { .body = "cut", .delivery = Reply::Delivery::cutShort });
    clearSessions();
    window().showDiscoverHome();
    answerAlert ("OK");
    // The link comes only after the login attempt has failed, hence the wait.
    EXPECT_TRUE (pumpUntil ([this] { return shows (offlineText); }));
    // The search bar must not take the focus when there is nothing to search.
    EXPECT_FALSE (getChild<DiscoverSearchBar> (window()).hasKeyboardFocus (false));
}

TEST_F (Discover, CardsShowWhatTheyCanOfALyingReply)
{
    // Each item has something wrong with it: a pack that is not among the installed ones, a
    // release date that is no date, and a title too long for the card.
    const Json features {
        { { "item_type", "downloadable_pack" }, { "title", "Unknown" } },
        { { "item_type", "preset" }, { "title", "Bare" }, { "show_release_date", true }, { "release_date", "soon" } },
        { { "item_type", "preset" }, { "title", "A title that is far too long for a card" } },
    };

    server.route ("POST", discoverPath,
                  jsonReply ({ { "preset_results", Json::array() }, { "discover_items", features } }));
    openDiscover();

    // The title is cut after 24 characters, the last of them a space, and three dots follow.
    EXPECT_TRUE (shows ("A title that is far too ..."));
    // The text must be "Trace" alone, so the unreadable date adds nothing to the type line.
    EXPECT_TRUE (getShownTexts (card ("Bare")).contains ("Trace"));

    for (auto* shown : findChildren<Card> (window()))
    {
        // None of these items has anything to open, so a click must do nothing. The check for a
        // popup after the loop covers all the cards.
        click (*shown);
        EXPECT_EQ (listWidgets (*shown), "");
    }

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (count<LumenItem> (window()), 0u);
    scrollTo (800);
    takePicture ("discover-empty");
}

TEST_F (Discover, ABookmarkMovesIntoItsRowAndOutAgain)
{
    openDiscover();
    clickAndSettle (get<LumenItem> (row ("Latest"), "Tracking Day"), "Bookmark");

    // The same item sits in three rows, and the click in one of them has to show in all.
    for (const auto* title : { "Bookmarked", "Latest", "Trending" })
        EXPECT_TRUE (get<juce::Button> (get<LumenItem> (row (title), "Tracking Day"), "Bookmark").getToggleState());

    // The tile that is clicked is deleted by its own result.
    scrollTo (2000);
    clickAndSettle (get<LumenItem> (row ("Bookmarked"), "Tracking Day"), "Bookmark");
    EXPECT_EQ (count<LumenItem> (row ("Bookmarked")), 0u);
    // One request for the first load and one after each of the two bookmark clicks.
    EXPECT_EQ (server.getRequests (discoverPath).size(), 3u);
}

TEST_F (Discover, APopupOutlivesTheCardThatItsBookmarkReplaces)
{
    openDiscover();
    click (card ("Smooth Guitar"));
    // The pointer is kept through both bookmark clicks on purpose, to show that the popup survives
    // while the card that opened it is replaced.
    auto* popup = findChild<LumenItemDetailsView> (window());
    ASSERT_NE (popup, nullptr);
    takePicture ("trace-details");

    for (const bool isBookmarked : { true, false })
    {
        clickAndSettle (*popup, "Bookmark");
        // Compares addresses, so a popup that was closed and opened anew would fail. It must hold
        // before the pointer is used again.
        ASSERT_EQ (findChild<LumenItemDetailsView> (window()), popup);
        EXPECT_EQ (popup->getEntity().bookmarked, isBookmarked);
    }

    pressKey (window(), juce::KeyPress::escapeKey);
    // Hidden components are searched too, so the popup has to be gone from the tree and not merely
    // invisible.
    EXPECT_TRUE (
        pumpUntil ([&] { return findChild<LumenItemDetailsView> (window(), Search::includeHidden) == nullptr; }));
    // Escape closes the popup alone; leaving the window would have been recorded as a call.
    EXPECT_TRUE (editor->calls.isEmpty());
}

TEST_F (Discover, AClickThatDismissesAPopupDoesNothingElse)
{
    openDiscover();
    auto& opener = card ("Smooth Guitar");
    auto& author = get (getChild<LumenItem> (window()), "Author");

    // Each target would do something visible by itself: the card opens a popup and the author's
    // name leads away from the home view.
    for (auto* target : std::initializer_list<juce::Component*> { &opener, &author })
    {
        click (opener);
        ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);

        // Press and release are kept apart, because the popup goes away on the press and the
        // release then happens over the target with no popup left.
        pressMouse (*target, juce::Point (8, 8));
        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        releaseMouse();

        // A popup here would mean that the card had taken the click, and another view below that
        // the author's name had.
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_EQ (window().getCurrentView(), View::home);
    }
}

TEST_F (Discover, APackOpensOnlyWhenInstalledAndOffersToReloadAfterAFailure)
{
    addPacks ({ "Mara Vale Essentials" });
    openDiscover();
    // A reference into the list, so a status set here is the one that the views read.
    auto& pack = packs.front();

    // The card and the tile must treat the pack alike, so both go through the same steps.
    for (auto* view :
         std::initializer_list<juce::Component*> { &card (pack.name), findChild<ArtistPackItemV2> (window()) })
    {
        // Starts the count afresh for the second view, as the expectations below are for one view
        // alone.
        editor->calls.clear();
        pack.status = PackInstallStatus::failed;
        click (*view);
        answerAlert ("No");
        // Declining leaves the pack as it was, so the next click can make the same offer again.
        EXPECT_EQ (pack.status, PackInstallStatus::failed);

        click (*view);
        EXPECT_TRUE (answerAlert ("Yes").startsWith ("Warning: An error has occurred"));
        EXPECT_EQ (pack.status, PackInstallStatus::installing);
        click (*view);
        // One pair of calls is all that the steps so far may leave behind.
        EXPECT_EQ (editor->calls.joinIntoString (","), "exit,pack Mara Vale Essentials");

        pack.status = PackInstallStatus::installed;
        click (*view);
        // The click on the installed pack adds a second pair, 2 + 2 = 4.
        EXPECT_EQ (editor->calls.size(), 4);
    }

    // The widget on the card leads to the details of the pack, unlike a click on the card itself.
    clickButton (card (pack.name), "Folder");
    EXPECT_TRUE (shows ("Artist Expansion"));
    takePicture ("pack-details");
}

TEST_F (Discover, TheExpansionsViewListsEveryPackByNameAndFollowsItsInstallation)
{
    addPacks ({ "Tape Room", "Low End", "Night Drive", "Big Drums", "Choir Loft" });
    openDiscover();
    clickButton (row ("Artist Expansions"), "Show all");

    packs.front().status = PackInstallStatus::installing;
    packs.front().numPresets = 77;
    // Sent synchronously, so the tiles have heard of the change before they are read below.
    packs.front().sendSynchronousChangeMessage();

    const auto tiles = findChildren<ArtistPackItemV2> (window());
    // The row on the landing page stops at four, while this view shows all five.
    ASSERT_EQ (tiles.size(), 5u);
    EXPECT_EQ (tiles.front()->getName(), "Big Drums");
    // "Tape Room" was added first but comes last by name, so the changed pack is the last tile.
    EXPECT_TRUE (getShownTexts (*tiles.back()).contains ("77"));
    takePicture ("expansions");

    clickButton (window(), "Show all in browser");
    EXPECT_EQ (editor->calls.joinIntoString (","), "exit,packs -");
}

TEST_F (Discover, TheBandOverThePageDarkensAsItScrolls)
{
    openDiscover();
    auto& band = getChild<BrowserHeader> (window());

    // Pairs a scroll position with the opacity expected there: clear at the top, about half at 32
    // and solid at 200.
    for (const auto& [position, alpha] : { std::pair (0, 0u), std::pair (32, 128u), std::pair (200, 255u) })
    {
        scrollTo (position);
        // The shift leaves the top byte of the pixel, its alpha, so 0x80000000 gives 128.
        EXPECT_EQ (getPixel (band, 5, 5) >> 24, alpha);
    }
}

TEST_F (Discover, TilesSizeTheirCountsAndPackRowsAsTheirLayoutGives)
{
    addPacks ({ "Tape Room" });
    openDiscover();

    // A tile is laid out on 880 units of its own width.
    const auto expectSize = [] (juce::Component& tile, const juce::String& text, double width, double height)
    {
        // Turns layout units into pixels. In a tile 440 wide s is 0.5, so a count of 80 x 43 units
        // becomes 40 x 21, as the 21.5 is cut to a whole number.
        const double s = tile.getWidth() / 880.0;
        const auto* label = findByText<juce::Label> (tile, text);
        ASSERT_NE (label, nullptr) << text;
        EXPECT_EQ (label->getWidth(), (int) (width * s)) << text;
        EXPECT_EQ (label->getHeight(), (int) (height * s)) << text;
    };

    openList (LumenSortOrder::oldest, "warm");
    expectSize (tile ("Warm Vocal"), "37", 80, 43);
    takePicture ("list-tiles");

    window().showArtistExpansions();

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        window().setScale (scale);
        settle();
        // Looked up again at each scale, after the window has settled.
        auto& pack = get<ArtistPackItemV2> (window(), "Tape Room");
        const double s = pack.getWidth() / 880.0;
        expectSize (pack, "12", 135, 43);
        // The left edge is rounded down and the right edge up, so the name never loses part of a
        // pixel. At s = 0.5 the edges are 57 and 459, a width of 402, where 803 * 0.5 cut to a
        // whole number would give 401.
        EXPECT_EQ (getByText<juce::Label> (pack, "Tape Room").getWidth(),
                   (int) std::ceil ((115 + 803) * s) - (int) std::floor (115 * s));
        renderToPng (*editor, "exchange-expansions-tiles-" + juce::String (juce::roundToInt (scale * 100)));
    }
}
