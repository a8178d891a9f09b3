/*
 * Stacks the feature cards above the collections in a scrolling page, and can put a link to the
 * installed packs in its place. requestItemsUpdate has the collections send their request once the
 * user is logged in; the reply comes back through onReply, which fills the header and then chooses
 * between page and link. That choice rests only on whether the header has cards, so they have to
 * be set before updateOfflineState runs.
 */
#include "ui/exchange/discover/LandingPage.h"

namespace
{
constexpr int topMargin = 25;
constexpr int offlineLabelHeight = 35;
constexpr float offlineFontHeight = 14.0f;
} // namespace

LandingPageView::LandingPageView (LumenMainComponent& exchangeWindow)
    : collections (exchangeWindow),
      header (exchangeWindow),
      window (exchangeWindow)
{
    addAndMakeVisible (header);
    addAndMakeVisible (collections);
}

void LandingPageView::resized()
{
    const DesignScale scale (window.getScale());
    const juce::Rectangle headerArea (0, topMargin, window.getDesignWidth(), DiscoverBrowserHeaderView::designHeight);

    scale.place (header, headerArea);
    // The header ends at 25 + 390 = 415 design units, and the collections begin right there.
    scale.place (collections,
                 headerArea.withY (headerArea.getBottom()).withHeight (CollectionFeaturesContainer::designHeight));
}

LandingPageViewportWrapper::LandingPageViewportWrapper (LumenMainComponent& exchangeWindow)
    : window (exchangeWindow),
      view (exchangeWindow)
{
    view.collections.onReply = [this] (const std::vector<DiscoverItemEntity>& featuredItems)
    {
        // An empty reply keeps the cards of an earlier one, so a page that has been filled stays
        // on show.
        if (! featuredItems.empty())
            view.header.setFeaturedItems (featuredItems);

        updateOfflineState();
    };

    offlineLabel.setText ("Whoops! Discover requires internet access.\nClick here to load your expansions.",
                          juce::dontSendNotification);
    offlineLabel.setColour (juce::Label::textColourId, getLumenWhiteColour());
    offlineLabel.setJustificationType (juce::Justification::centred);
    offlineLabel.setBorderSize ({});
    offlineLabel.onClick = [this] { window.exitToPackBrowser(); };

    addAndMakeVisible (viewport);
    // Added hidden: the link appears only when updateOfflineState finds no cards.
    addChildComponent (offlineLabel);
}

void LandingPageViewportWrapper::requestItemsUpdate()
{
    const bool isSignedIn = window.manager.getAccountTokenProvider().getAccountIdentity().isNotEmpty();
    view.header.setSignedIn (isSignedIn);

    const auto fetch = [this] { view.collections.requestItemsUpdate(); };

    // Without a connection it is the login that fails, and a failed login only drops what was to follow it.
    const auto onLoginFailed = [page = SafePointer (this), isSignedIn]
    {
        // The page may be gone by the time the login fails. isSignedIn is the state from before
        // the attempt: without an account, the header's message about signing in stays, and the
        // link is not shown.
        if (page != nullptr && isSignedIn)
            page->updateOfflineState();
    };

    window.manager.ensureUserIsLogged (window, fetch, true, onLoginFailed);
}

void LandingPageViewportWrapper::clear()
{
    // Without items the header brings its message back, and isLoaded turns false.
    view.header.setFeaturedItems ({});
    view.collections.clearExchangeRows();
    viewport.scrollToTop();
}

void LandingPageViewportWrapper::updateOfflineState()
{
    viewport.setVisible (isLoaded());
    offlineLabel.setVisible (! isLoaded());
}

void LandingPageViewportWrapper::resized()
{
    const DesignScale scale (window.getScale());
    // The view gets the page's full height, whatever the size of this component, and the viewport
    // scrolls over it.
    view.setSize (scale.truncate (window.getDesignWidth()), scale.truncate (LandingPageView::designHeight));
    viewport.scaleScrollBar (scale);
    viewport.setBounds (getLocalBounds());

    offlineLabel.setFonts (scale.semiBold (offlineFontHeight), scale.bold (offlineFontHeight));
    // The label's lower edge lies at half the design height.
    scale.place (offlineLabel,
                 { 0, window.getDesignHeight() / 2 - offlineLabelHeight, window.getDesignWidth(), offlineLabelHeight });
}

void LandingPageViewportWrapper::visibilityChanged()
{
    viewport.setVisible (isVisible());
}
