#pragma once

#include "ui/exchange/common/ExchangeViewport.h"
#include "ui/exchange/discover/CollectionFeaturesContainer.h"
#include "ui/exchange/discover/DiscoverBrowserHeaderView.h"
#include "ui/exchange/discover/DiscoverClickableLabel.h"

/** The Discover page at its full height: the feature cards, and the collections under them. */
class LandingPageView final : public juce::Component
{
public:
    static constexpr int designHeight = 1736;

    explicit LandingPageView (LumenMainComponent&);

    void resized() override;

    CollectionFeaturesContainer collections;
    DiscoverBrowserHeaderView header;

private:
    LumenMainComponent& window;
};

/** Scrolls the Discover page. When a reply leaves it without feature cards, the exchange counts as out of reach, and a
    link to the installed packs takes the page's place. */
class LandingPageViewportWrapper final : public juce::Component
{
public:
    explicit LandingPageViewportWrapper (LumenMainComponent&);

    void requestItemsUpdate();

    /** Forgets what the exchange has sent, some of which is the user's own. */
    void clear();

    /** Whether the exchange has ever filled the page. */
    bool isLoaded() const { return view.header.hasCards(); }

    CollectionFeaturesContainer& getCollections() { return view.collections; }
    int getScrollPosition() const { return viewport.getViewPositionY(); }

    void resized() override;

    /** Showing the page shows its viewport again, also while it is out of reach, until the next reply decides. */
    void visibilityChanged() override;

private:
    void updateOfflineState();

    LumenMainComponent& window;
    LandingPageView view;
    ExchangeViewport viewport { view };
    DiscoverClickableLabel offlineLabel;
};
