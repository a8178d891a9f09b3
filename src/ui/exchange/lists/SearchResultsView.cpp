/*
 * Combines two searches for the text in the search bar: a local one for packs, and a delayed one
 * on the exchange. Both deliver rows to setResults(), which sorts and stores them by section and
 * refreshes the matching part of the view. The exchange's items are also kept as they came,
 * because the community tiles and the artists' cards are made from them and not from the rows. All
 * of it shares the current text, the pending text and the flag for a running search.
 */
#include "ui/exchange/lists/SearchResultsView.h"

#include "ui/exchange/items/ArtistPackItemV2.h"
#include "ui/exchange/items/ItemSaveFlow.h"
#include "ui/exchange/lists/ExchangeSearch.h"

namespace
{
constexpr int typingPauseMs = 500;

constexpr int tilesPerColumn = 2, numColumns = 3;
constexpr int capacity = tilesPerColumn * numColumns;
constexpr int rowWidth = numColumns * TileFace::width;
constexpr int rowHeight = SingleCollectionFeature::titleHeight + tilesPerColumn * TileFace::rowPitch;
constexpr int rowGap = 10, artistsRise = 5;

constexpr int labelRise = 89, labelHeight = 22;
constexpr float labelFontHeight = 20.0f;
} // namespace

SearchResultsView::SearchResultsView (LumenMainComponent& exchangeWindow,
                                      LumenPluginInterface::PluginProcessorInterface* processorInterface)
    : window (exchangeWindow),
      processor (processorInterface),
      packRow (window, { .title = SearchSections::artistExpansions,
                         .itemsToShow = tilesPerColumn,
                         .columns = numColumns,
                         .showAll = [this] { window.showArtistExpansions(); },
                         .openInBrowser = [this] { window.exitToPackBrowser (currentSearchText); } }),
      communityRow (window,
                    { .title = "From the Community",
                      .itemsToShow = tilesPerColumn,
                      .columns = numColumns,
                      .showAll = [this] { window.showSearchResults (LumenSortOrder::newest, pendingSearchText); } }),
      noResultsLabel ({}, "No search results found.")
{
    noResultsLabel.setJustificationType (juce::Justification::centred);
    noResultsLabel.setColour (juce::Label::textColourId, getLumenLabelColour());

    addChildComponent (packRow);
    addChildComponent (communityRow);
    addChildComponent (artistsView);
    addChildComponent (noResultsLabel);
}

SearchResultsView::~SearchResultsView() = default;

std::string SearchResultsView::getSearchText() const
{
    return window.getSearchBarText().trim().toLowerCase().toStdString();
}

// The order matters: clearing the old results hides the community row, which
// showSearchInProgress() then brings back as loading, and requestItemsUpdate() reads the text that
// the check at the end relies on.
void SearchResultsView::refresh (bool restart)
{
    noResultsLabel.setVisible (false);

    if (restart)
        setResults (SearchSections::discover, {}, 0.0);

    requestItemsUpdate();
    showSearchInProgress();

    if (restart && ! currentSearchText.empty())
    {
        pendingSearchText = currentSearchText;
        // Starting a running timer again resets its countdown. With a key at 0 ms and another at
        // 200 ms, the first look comes at 700 ms.
        startTimer (typingPauseMs);
    }
}

void SearchResultsView::requestItemsUpdate()
{
    currentSearchText = getSearchText();

    if (currentSearchText.empty() || ! localSearch)
        return;

    // The provider may answer late, so the callback checks that the view still exists.
    localSearch (currentSearchText,
                 [self = SafePointer (this)] (std::string source, auto rows, double score) mutable
                 {
                     if (self != nullptr)
                         self->setResults (source, std::move (rows), score);
                 });
}

// Starts a search once the last one has replied and the bar still holds the text that was typed
// before the pause.
void SearchResultsView::timerCallback()
{
    // Otherwise the timer runs on, and looks again.
    if (! isWebSearchRunning && getSearchText() == pendingSearchText)
    {
        stopTimer();
        performWebSearch (pendingSearchText);
    }
}

void SearchResultsView::performWebSearch (const std::string& text)
{
    // Cleared in showWebResults(), which a failed search reaches too, with no items. Without that,
    // no later search could start.
    isWebSearchRunning = true;
    ExchangeSearch::start (window.manager, text, *this,
                           std::bind_front (&SearchResultsView::showWebResults, this, text));
}

void SearchResultsView::showWebResults (const std::string& text, const juce::Array<LumenEntity>& items)
{
    // Must be stored before setResults(), which picks the tiles from it.
    webResults = items;
    isWebSearchRunning = false;

    setResults (SearchSections::discover,
                ExchangeSearch::makeAuthorRows (items, text, std::bind_front (&SearchResultsView::showAuthor, this),
                                                std::bind_front (&SearchResultsView::saveItem, this)),
                0.0);

    // Comes after setResults(), which settles whether the community row is visible.
    noResultsLabel.setVisible (! packRow.isVisible() && ! communityRow.isVisible());
}

void SearchResultsView::setResults (const std::string& source, std::vector<GlobalSearchResultRow> rows, double score)
{
    GlobalSearchResultRow::sortByRank (rows);
    // The reference stays valid while the rows are shown, since a map does not move its elements.
    // Rows from any other source are stored for getResults() but change nothing on screen.
    const auto& section = results[source] = { std::move (rows), score };

    if (source == SearchSections::artistExpansions)
        showPackRows (section.rows);
    else if (source == SearchSections::discover)
        showCommunityRows (section.rows);

    resized();
}

void SearchResultsView::showPackRows (const std::vector<GlobalSearchResultRow>& rows)
{
    std::vector<ArtistPackInterface*> packs;

    // Rows whose title matches no pack are skipped, and at most 2 * 3 = 6 packs are shown.
    for (const auto& row : rows)
        if (auto* pack = window.findArtistPack (row.title); pack != nullptr && packs.size() < capacity)
            packs.push_back (pack);

    packRow.setItems (makePackTiles (packs, window));
    packRow.setVisible (! packs.empty());
}

void SearchResultsView::showCommunityRows (const std::vector<GlobalSearchResultRow>& rows)
{
    juce::Array<LumenEntity> shownItems;

    // Follows the sorted rows, so the authors that rank first fill the places: if the first has 4
    // items and the second 5, the tiles show 4 and 2.
    for (const auto& row : rows)
        for (const auto& item : webResults)
            if (item.userName == row.title && shownItems.size() < capacity)
                shownItems.add (item);

    communityRow.setItems (makeItemTiles (shownItems, window));
    communityRow.setVisible (! rows.empty());

    artistsView.setCards (shownItems);
    artistsView.setVisible (artistsView.hasCards());
}

void SearchResultsView::showSearchInProgress()
{
    communityRow.setVisible (true);
    communityRow.setLoading (true);
    artistsView.setLoading (true);
    resized();
}

void SearchResultsView::showAuthor (const std::string& userName)
{
    if (showExchangeWindow)
        showExchangeWindow();

    window.showUserProfile (userName);
}

void SearchResultsView::saveItem (const LumenEntity& item)
{
    ItemSaveFlow::start (window, item, processor, [] {});
}

void SearchResultsView::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

// Hidden rows take no space: without packs, the community row moves to the top. A row is 3 * 440 =
// 1320 units wide, so in a width of 1400 it starts at 40. The artists get the height that is left.
void SearchResultsView::resized()
{
    const DesignScale scale (window.getScale());
    const int width = window.getDesignWidth();
    int y = 0;

    for (auto* row : { &packRow, &communityRow })
    {
        if (row->isVisible())
        {
            scale.place (*row, { (width - rowWidth) / 2, y, rowWidth, rowHeight });
            y += rowHeight + rowGap;
        }
    }

    scale.place (artistsView, { 0, y - artistsRise, width, window.getDesignHeight() - y });

    noResultsLabel.setFont (scale.regular (labelFontHeight));
    scale.place (noResultsLabel, { 0, scale.toDesign (getHeight()) / 2 - labelRise, width, labelHeight });
}
