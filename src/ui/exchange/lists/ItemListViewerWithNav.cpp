/*
 * Fetches the result of a query page by page and stacks the pages in one scrolling component. A
 * new query clears the pages and asks for page 1, whose reply tells how many page views to create.
 * Each accepted reply fills its page, repeats the layout and then looks at what is visible, which
 * may lead to the next request. Scrolling leads to the same check through the async updater. The
 * load state of each page and the query number keep requests and replies in step.
 */
#include "ui/exchange/lists/ItemListViewerWithNav.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/profiles/UserProfileComponent.h"

using Halden::juce_ext::toJuceString;
using LoadState = SinglePageItemViewer::LoadState;

namespace
{
constexpr int viewportLeft = 16, viewportWidth = 1387, heightBesideViewport = 23;
constexpr int navigatorHeight = 39;

const juce::Rectangle<int> profileHeaderArea { 380, 0, 600, 200 };
constexpr int heightUnderProfileHeader = 215;
constexpr int bottomMargin = 15;
constexpr int rowsPerPage = ItemListViewerWithNav::itemsPerPage / TileGrid::numColumns;
constexpr int unfilledPageHeight = rowsPerPage * TileFace::rowPitch;

constexpr int emptyLabelHeight = 200;
constexpr float emptyLabelFontHeight = 20.0f;

bool isArtist (const LumenUserInfo& user)
{
    return user.userType == "verified_artist" || user.userType == "admin";
}
} // namespace

ItemListViewerWithNav::ItemListViewerWithNav (LumenMainComponent& exchangeWindow)
    : window (exchangeWindow),
      emptyLabel ({}, "No search results found."),
      pageNavigator ([this] (int page) { scrollToPage (page); }, "PageNavigator")
{
    emptyLabel.setJustificationType (juce::Justification::centred);
    emptyLabel.setColour (juce::Label::textColourId, getLumenLabelColour());
    content.addChildComponent (emptyLabel);
    addAndMakeVisible (viewport);
}

// Defined here because the header only declares UserProfileComponent, and unique_ptr needs the
// complete type to delete it.
ItemListViewerWithNav::~ItemListViewerWithNav() = default;

void ItemListViewerWithNav::setQueryAndReload (LumenSortOrder sortOrder, const juce::String& searchText,
                                               const std::optional<std::string>& userName,
                                               const std::optional<std::string>& entityType)
{
    const auto newUserName = toJuceString (userName.value_or (""));

    // A new search for the same user keeps the profile on screen while the reply is awaited.
    if (newUserName != query.userName)
        profileHeader.reset();

    query.sortOrder = sortOrder;
    query.searchText = searchText;
    query.userName = newUserName;
    query.entityType = toJuceString (entityType.value_or (""));
    // Must change before the request below, which captures it. A reply to query 4 that comes in
    // after this has become 5 is dropped.
    ++queryNumber;

    pageViews.clear();
    artistPacks.reset();
    emptyLabel.setVisible (false);
    resized();
    requestItemsUpdate (1);
}

void ItemListViewerWithNav::requestItemsUpdate (int page)
{
    // Marked before the request goes out, so that scrolling meanwhile does not ask for the page
    // again. For the first page of a new query there is no view yet, and nothing to mark.
    if (auto* view = getPageView (page))
        view->loadState = LoadState::requested;

    query.page = page;

    // The job holds its own copy, so later changes to the query do not reach a request under way.
    const auto job = [pageQuery = query] (const LumenClient& client)
    {
        LumenPageResponse reply;
        reply.errorText = client.searchPresets (pageQuery, reply, false);
        return reply;
    };

    // The list lives as long as the window that the request runs over.
    const auto onReply = [this, askedFor = queryNumber] (const LumenPageResponse& reply)
    {
        if (askedFor != queryNumber)
            return;

        if (reply.errorText.isEmpty())
            showPageReply (reply.page);
        else
            showRequestError (*this, reply.errorText);
    };

    runExchangeRequest (window.manager, window, "Loading", job, onReply);
}

void ItemListViewerWithNav::showPageReply (const LumenPage& reply)
{
    // A claim of 900 pages gives 500, and a negative one gives none.
    const int numPages = juce::jlimit (0, maxPages, reply.totalPages);

    // The exchange comes first in the condition so that the page size is stored even when the
    // number of pages alone would call for new views. New views lose all that was filled, so
    // replies that agree on both values must keep the old ones.
    if (std::exchange (lastPageSize, reply.pageSize) != reply.pageSize || numPages != (int) pageViews.size())
        createPageViews (numPages);

    updateProfileHeader (reply.userInfo.get());

    // Replies for later pages leave the packs as they are, and with them the column in which the
    // pages start.
    if (reply.currentPage == 1)
        updateArtistPacks (reply.userInfo.get());

    if (auto* view = getPageView (reply.currentPage))
        view->fillFromPage (reply);

    emptyLabel.setVisible (pageViews.empty() && reply.userInfo == nullptr);
    resized();

    // The pages stand where they will stay: what shows of them now may ask for the next.
    cancelPendingUpdate();
    trackVisiblePages();
}

void ItemListViewerWithNav::createPageViews (int numPages)
{
    pageViews.clear();

    for (int i = 0; i < numPages; ++i)
    {
        pageViews.push_back (
            std::make_unique<SinglePageItemViewer> (window, SinglePageItemViewer::Content::exchangeItems));
        content.addAndMakeVisible (*pageViews.back());
    }

    viewport.scrollToTop();
}

void ItemListViewerWithNav::updateProfileHeader (const LumenUserInfo* user)
{
    // Comes before the check for editing: a reply without a user removes the header in any case.
    if (user == nullptr)
        return profileHeader.reset();

    // A page that arrives meanwhile must not take away what is being typed.
    if (profileHeader != nullptr && profileHeader->isEditing())
        return;

    profileHeader = std::make_unique<UserProfileComponent> (*user, window);
    content.addAndMakeVisible (*profileHeader);
}

void ItemListViewerWithNav::updateArtistPacks (const LumenUserInfo* user)
{
    artistPacks.reset();

    if (user != nullptr && isArtist (*user))
    {
        artistPacks = std::make_unique<ArtistPacksSection> (*user, window);
        content.addAndMakeVisible (*artistPacks);
    }
}

void ItemListViewerWithNav::resized()
{
    const DesignScale scale (*this, LumenMainComponent::standardWidth);
    const int height = scale.toDesign (getHeight());

    viewport.scaleScrollBar (scale);
    scale.place (viewport, { viewportLeft, 0, viewportWidth, height - heightBesideViewport });
    scale.place (pageNavigator, { 0, height - navigatorHeight, LumenMainComponent::standardWidth, navigatorHeight });
    layOutContent (scale);
}

// Works in design units from the top down, with y as the lower edge of what is placed so far. It
// runs again whenever a page is filled, because the real number of rows may differ from the height
// kept for it and move all that follows.
void ItemListViewerWithNav::layOutContent (DesignScale scale)
{
    int y = 0;

    const auto stack = [&] (juce::Component& part, int height)
    {
        scale.place (part, { 0, y, TileGrid::designWidth, height });
        y += height;
    };

    if (profileHeader != nullptr)
    {
        scale.place (*profileHeader, profileHeaderArea);
        y = heightUnderProfileHeader;
    }

    if (artistPacks != nullptr)
        stack (*artistPacks, artistPacks->getNumRows() * TileFace::rowPitch);

    // The items go on right after the last pack, so every page may start in the last row of what is above it. A page
    // that is not filled yet keeps the height of a full page, whatever row it starts in.
    const int firstColumn = artistPacks != nullptr ? artistPacks->getNumTiles() % TileGrid::numColumns : 0;
    // If a row holds 3 tiles, 7 packs leave one tile in their last row: the pages start in column
    // 1 and share that row.
    const int sharedRows = firstColumn != 0 ? 1 : 0;

    for (const auto& view : pageViews)
    {
        view->setFirstColumnOffset (firstColumn);
        // A filled page without items still counts the shared row. With 0 rows, the step back
        // below would not be made up for, and the next part would slide up over the packs.
        const int numRows =
            view->loadState == LoadState::filled ? std::max (view->getNumRows(), sharedRows) : rowsPerPage;

        // With a shared row and y at 300, a page of 13 rows starts at 202 and ends at 202 + 13 *
        // 98 = 1476.
        y -= sharedRows * TileFace::rowPitch;
        stack (*view, numRows * TileFace::rowPitch);
    }

    if (emptyLabel.isVisible())
    {
        emptyLabel.setFont (scale.regular (emptyLabelFontHeight));
        stack (emptyLabel, emptyLabelHeight);
    }

    content.setSize (scale.truncate (TileGrid::designWidth), scale.truncate (y + bottomMargin));
}

SinglePageItemViewer* ItemListViewerWithNav::getPageView (int page) const
{
    return page >= 1 && page <= (int) pageViews.size() ? pageViews[(size_t) page - 1].get() : nullptr;
}

// Takes y in pixels of the content. The result may be 0 or lie past the last page; getPageView()
// answers null for both.
int ItemListViewerWithNav::findPageAt (int y) const
{
    // Pages are counted in heights of a page that is not filled yet, from under the profile header.
    const int pageHeight = (int) (getWidth() / (double) LumenMainComponent::standardWidth * unfilledPageHeight);
    const int offset = profileHeader != nullptr ? heightUnderProfileHeader : 0;
    return std::max (1 + (y - offset) / pageHeight, 0);
}

// Asks for one page at most: the one at the lower edge of the view, or else the one at the upper
// edge.
void ItemListViewerWithNav::trackVisiblePages()
{
    const auto visibleArea = viewport.getViewArea();

    // A very narrow list would make the page height less than one pixel, which truncates to 0, and
    // findPageAt() would divide by it.
    if (visibleArea.isEmpty() || getWidth() * unfilledPageHeight < LumenMainComponent::standardWidth)
        return;

    const int topPage = findPageAt (visibleArea.getY());
    pageNavigator.setNewPageValues (topPage, (int) pageViews.size());

    // One request at a time: its reply leads here again.
    for (const int page : { findPageAt (visibleArea.getBottom()), topPage })
        if (const auto* view = getPageView (page); view != nullptr && view->loadState == LoadState::neverRequested)
            return requestItemsUpdate (page);
}

// Moving the view also triggers the check for visible pages, so a page that was never requested
// gets fetched.
void ItemListViewerWithNav::scrollToPage (int page)
{
    if (const auto* view = getPageView (page))
        viewport.setViewPosition (0, view->getY());
}
