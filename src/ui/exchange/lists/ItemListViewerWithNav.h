#pragma once

#include "ui/exchange/common/ExchangeViewport.h"
#include "ui/exchange/lists/ArtistPacksSection.h"
#include "ui/exchange/lists/PageNavigator.h"
#include "ui/exchange/lists/SinglePageItemViewer.h"

class UserProfileComponent;

/** The result of one exchange query as a scrolling column of pages, each fetched when it first comes into view.
    A query that names a user is headed by that user's profile and, for an artist, by the artist's packs. */
class ItemListViewerWithNav final : public juce::Component, private juce::AsyncUpdater
{
public:
    static constexpr int itemsPerPage = 36;

    /** However many the exchange claims to have. */
    static constexpr int maxPages = 500;

    explicit ItemListViewerWithNav (LumenMainComponent&);
    ~ItemListViewerWithNav() override;

    void setQueryAndReload (LumenSortOrder, const juce::String& searchText, const std::optional<std::string>& userName,
                            const std::optional<std::string>& entityType);

    /** The first page is 1. */
    void requestItemsUpdate (int page);
    void showPageReply (const LumenPage&);

    void resized() override;

private:
    /** Turns scrolling into page requests, once the layout that moved the view, if any, is over. */
    struct CustomViewport final : ExchangeViewport
    {
        explicit CustomViewport (ItemListViewerWithNav& list) : ExchangeViewport (list.content), owner (list) {}
        void visibleAreaChanged (const juce::Rectangle<int>&) override { owner.triggerAsyncUpdate(); }

        ItemListViewerWithNav& owner;
    };

    void handleAsyncUpdate() override { trackVisiblePages(); }

    void createPageViews (int numPages);
    void updateProfileHeader (const LumenUserInfo*);
    void updateArtistPacks (const LumenUserInfo*);
    void layOutContent (DesignScale);

    /** Null outside the result. */
    SinglePageItemViewer* getPageView (int page) const;
    int findPageAt (int y) const;
    void trackVisiblePages();
    void scrollToPage (int page);

    LumenMainComponent& window;
    LumenSearchQuery query { .pageSize = itemsPerPage, .sortOrder = LumenSortOrder::mostPopular };
    int queryNumber = 0; // tells the replies to earlier queries apart
    int lastPageSize = itemsPerPage;

    juce::Component content;
    std::vector<std::unique_ptr<SinglePageItemViewer>> pageViews;
    std::unique_ptr<UserProfileComponent> profileHeader;
    std::unique_ptr<ArtistPacksSection> artistPacks;
    juce::Label emptyLabel;

    // Kept up to date, but not shown: pages are reached by scrolling.
    PageNavigator pageNavigator;
    CustomViewport viewport { *this };
};
