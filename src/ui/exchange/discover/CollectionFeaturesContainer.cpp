/*
 * Fills the rows of the Discover page from one combined request, except for the installed packs,
 * which are picked locally. A table describes the rows, and its order ties everything together:
 * the row indices, the queries sent and the pages that come back. A reply is spread over the rows
 * in that same order and then passed on through onReply. A bookmark change is shown in the rows
 * directly, while new requests bring them back in line with the exchange.
 */
#include "ui/exchange/discover/CollectionFeaturesContainer.h"

#include "lumen/support/LumenClock.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/items/ArtistPackItemV2.h"
#include "ui/exchange/profiles/UserProfileItem.h"

namespace
{
struct Collection
{
    const char* title;
    std::optional<LumenSortOrder> sortOrder {}; // of the query that fills it
    const char* textWhenEmpty = "";
};

// Each entry makes the row with the same index. An entry with a sort order also adds one query, so
// moving an entry moves its page in the reply as well.
constexpr Collection collections[] = {
    { "Artist Expansions" },
    { "Trending", LumenSortOrder::hottest },
    { "Latest", LumenSortOrder::newest },
    { "Top Artists" },
    { "Following", LumenSortOrder::fromFollowedUsers,
      "Nothing here yet! Follow your favorite artists\nto stay on top of their newest traces." },
    { "Featured", LumenSortOrder::featured },
    { "Bookmarked", LumenSortOrder::bookmarked,
      "Whoops! Looks like you haven't bookmarked anything yet. Try searching for your favorite gear, genre or "
      "artists!" },
};

// Positions in the table above, to be changed together with it.
constexpr size_t packsRow = 0, creatorsRow = 3, bookmarksRow = 6;

constexpr int tilesPerRow = 4;
constexpr int bookmarksToFetch = 8; // some spare, to take the place of those that are removed
constexpr juce::int64 msPerDay = 86'400'000;

constexpr int numColumns = 3, rowHeight = 429, rowPitch = 442;
constexpr float gapProportion = 0.005f;

LumenSearchQuery makeQuery (LumenSortOrder sortOrder)
{
    return { .pageSize = sortOrder == LumenSortOrder::bookmarked ? bookmarksToFetch : tilesPerRow,
             .sortOrder = sortOrder };
}

DiscoverResponse fetchCollections (const LumenClient& client)
{
    juce::Array<LumenSearchQuery> queries;

    // Entries without a sort order are skipped, so "Trending" is query 0 and "Following", at index
    // 4 in the table, is query 2.
    for (const auto& collection : collections)
        if (collection.sortOrder)
            queries.add (makeQuery (*collection.sortOrder));

    DiscoverResponse reply;
    reply.errorText = client.getDiscover (queries, reply);
    return reply;
}

LumenPageResponse fetchBookmarks (const LumenClient& client)
{
    LumenPageResponse reply;
    reply.errorText = client.searchPresets (makeQuery (LumenSortOrder::bookmarked), reply, false);
    return reply;
}
} // namespace

CollectionFeaturesContainer::CollectionFeaturesContainer (LumenMainComponent& exchangeWindow) : window (exchangeWindow)
{
    for (const auto& collection : collections)
    {
        SingleCollectionFeature::Description description { .title = collection.title,
                                                           .itemsToShow = tilesPerRow,
                                                           .textWhenEmpty = collection.textWhenEmpty };
        // The table has static storage, so the callback may keep a reference to its entry. The row
        // is added only after this, so rows.size() is still its own index. "Top Artists" meets
        // neither condition and gets no such action.
        if (collection.sortOrder)
            description.showAll = [this, &collection] { window.showSearchResults (*collection.sortOrder, {}); };
        else if (rows.size() == packsRow)
            description.showAll = [this] { window.showArtistExpansions(); };

        rows.push_back (std::make_unique<SingleCollectionFeature> (window, description));
        addAndMakeVisible (*rows.back());
    }
}

// The requests run over the window, which this container lives as long as.

void CollectionFeaturesContainer::requestItemsUpdate()
{
    runExchangeRequest (window.manager, window, "Loading", fetchCollections,
                        std::bind_front (&CollectionFeaturesContainer::applyResponse, this));
}

void CollectionFeaturesContainer::requestBookmarkedItemsUpdate()
{
    // A failed request leaves the tiles in the row as they are.
    const auto showBookmarks = [this] (const LumenPageResponse& reply)
    {
        if (reply.errorText.isEmpty())
            rows[bookmarksRow]->setItems (makeItemTiles (reply.page.items, window));
        else
            showRequestError (*this, reply.errorText);
    };

    runExchangeRequest (window.manager, window, "Loading", fetchBookmarks, showBookmarks);
}

void CollectionFeaturesContainer::applyResponse (const DiscoverResponse& reply)
{
    if (reply.errorText.isNotEmpty())
    {
        showRequestError (*this, reply.errorText);
        // The call is made without a check, here and after a success, so onReply must be set
        // before the first request. On failure the rows keep their tiles, but the listener gets an
        // empty list.
        onReply ({});
        return;
    }

    showPacksOfTheDay();
    rows[creatorsRow]->setItems (makeCreatorTiles (reply.topCreators));

    // A page that the reply lacks reads as an empty one.
    int page = 0;

    // The page number advances only on rows that sent a query, which keeps it in step with
    // fetchCollections: row 1 takes page 0, row 4 takes page 2.
    for (size_t i = 0; i < rows.size(); ++i)
        if (collections[i].sortOrder)
            rows[i]->setItems (makeItemTiles (reply.presetResults[page++].items, window));

    onReply (reply.discoverItems);
}

Tiles CollectionFeaturesContainer::makeCreatorTiles (const std::vector<LumenUserInfo>& creators) const
{
    Tiles tiles;

    for (const auto& creator : creators)
        if (tiles.size() < tilesPerRow)
            tiles.push_back (std::make_unique<UserProfileItem> (window, creator));

    return tiles;
}

void CollectionFeaturesContainer::clearExchangeRows()
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (i != packsRow)
            rows[i]->clearItems();
}

void CollectionFeaturesContainer::showPacksOfTheDay()
{
    auto packs = window.getArtistPacks();
    // The seed is the number of whole days, so every call within one day shuffles alike: times
    // from 172'800'000 to 259'199'999 all give 2. The same packs in the same order therefore give
    // the same choice until the next day.
    juce::Random random (LumenClock::getWallTimeMs() / msPerDay);

    // Each place, from the last down, swaps with a random one at or before it. The index is signed
    // so that an empty list starts at -1 and skips the loop.
    for (int i = (int) packs.size() - 1; i > 0; --i)
        std::swap (packs[(size_t) i], packs[(size_t) random.nextInt (i + 1)]);

    // With fewer than four packs the size stays, so no empty entries are added.
    packs.resize (std::min<size_t> (packs.size(), tilesPerRow));
    rows[packsRow]->setItems (makePackTiles (packs, window));
}

void CollectionFeaturesContainer::updateBookmarkedItem (const LumenEntity& item)
{
    requestItemsUpdate();
    auto& bookmarks = *rows[bookmarksRow];

    // A new bookmark goes to the front. If the row holds exactly four tiles, taking one out would
    // leave a gap, so up to eight bookmarks are fetched instead; with any other number the tile is
    // just removed.
    if (item.bookmarked)
        bookmarks.insertItemFirst (std::make_unique<LumenItem> (item, window));
    else if (bookmarks.getNumItems() == tilesPerRow)
        requestBookmarkedItemsUpdate();
    else
        bookmarks.removeItem (item);

    // The same item can be in several rows, such as "Trending" and "Latest", and all of them must
    // show the new state.
    for (const auto& row : rows)
        row->syncBookmark (item);
}

void CollectionFeaturesContainer::resized()
{
    const DesignScale scale (window.getScale());
    // A design width of 1250 gives a gap of 6.25: 12 are set aside for the two gaps, each column
    // is shifted by 6 more than a tile's width, and what is left is split evenly between the
    // sides.
    const float gap = (float) window.getDesignWidth() * gapProportion;
    const int left = (window.getDesignWidth() - (int) (2 * gap) - numColumns * TileFace::width) / 2;
    const int columnPitch = (int) gap + TileFace::width;

    // Rows run from left to right and then down: index 5 is the third column of the second line,
    // and index 6 starts the third line at 884.
    for (int i = 0; i < (int) rows.size(); ++i)
        scale.place (*rows[(size_t) i],
                     { left + i % numColumns * columnPitch, i / numColumns * rowPitch, TileFace::width, rowHeight });
}
