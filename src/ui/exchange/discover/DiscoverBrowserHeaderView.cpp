/*
 * Shows a heading over a row of feature cards, with one message that fills the gap while there are
 * no cards. setFeaturedItems replaces the cards and hides or shows the message, while setSignedIn
 * changes only its wording. Positions and fonts come from the window's scale in resized, which
 * therefore has to run again after the cards change.
 */
#include "ui/exchange/discover/DiscoverBrowserHeaderView.h"

#include "lumen/account/UserLoginFlow.h"
#include "ui/exchange/common/DesignScale.h"

namespace
{
constexpr size_t maxCards = 6;
constexpr int firstCardLeft = 36, cardTop = 70, cardPitch = 224;

const juce::Rectangle<int> headingArea { 38, 32, 200, 28 };
constexpr int loadingTop = 210, loadingHeight = 18;
constexpr float headingFontHeight = 28.0f, loadingFontHeight = 18.0f;
} // namespace

DiscoverBrowserHeaderView::DiscoverBrowserHeaderView (LumenMainComponent& exchangeWindow)
    : window (exchangeWindow),
      headingLabel ({}, "New releases")
{
    headingLabel.setJustificationType (juce::Justification::topLeft);
    loadingLabel.setJustificationType (juce::Justification::centred);
    setSignedIn (true);

    for (auto* label : { &headingLabel, &loadingLabel })
    {
        label->setColour (juce::Label::textColourId, getLumenWhiteColour());
        addAndMakeVisible (label);
    }
}

void DiscoverBrowserHeaderView::setSignedIn (bool isSignedIn)
{
    loadingLabel.setText (isSignedIn ? "Loading..." : UserLoginFlow::notSignedInText, juce::dontSendNotification);
}

void DiscoverBrowserHeaderView::setFeaturedItems (const std::vector<DiscoverItemEntity>& items)
{
    // Destroying a card also takes it out of this component's children, so no removal is needed.
    cards.clear();

    // A shorter list gives fewer cards; items past the sixth are dropped.
    for (size_t i = 0; i < std::min (items.size(), maxCards); ++i)
    {
        cards.push_back (std::make_unique<DiscoverBrowserFeatureCard> (window, items[i]));
        addAndMakeVisible (*cards.back());
    }

    loadingLabel.setVisible (cards.empty());
    // The view's own size has not changed, so without this call the new cards would stay without
    // bounds.
    resized();
}

void DiscoverBrowserHeaderView::resized()
{
    const DesignScale scale (window.getScale());
    headingLabel.setFont (scale.bold (headingFontHeight));
    loadingLabel.setFont (scale.regular (loadingFontHeight));
    scale.place (headingLabel, headingArea);
    scale.place (loadingLabel, { 0, loadingTop, window.getDesignWidth(), loadingHeight });

    int x = firstCardLeft;

    for (const auto& card : cards)
    {
        scale.place (*card,
                     { x, cardTop, DiscoverBrowserFeatureCard::designWidth, DiscoverBrowserFeatureCard::designHeight });
        // The cards' left edges are 36, 260, 484 and so on, up to 36 + 5 * 224 = 1156 for the
        // sixth.
        x += cardPitch;
    }
}
