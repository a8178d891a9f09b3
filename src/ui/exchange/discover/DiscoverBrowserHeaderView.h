#pragma once

#include "ui/exchange/discover/DiscoverBrowserFeatureCard.h"

/** The top of the Discover page: "New releases" over a row of up to six feature cards. */
class DiscoverBrowserHeaderView final : public juce::Component
{
public:
    static constexpr int designHeight = 390;

    /** The width of the column in which the page's content stands. */
    static constexpr int contentWidth = 1330;

    explicit DiscoverBrowserHeaderView (LumenMainComponent&);

    void setFeaturedItems (const std::vector<DiscoverItemEntity>&);
    bool hasCards() const { return ! cards.empty(); }

    /** Chooses what stands in the cards' place until there are any: that they are loading, or need a login. */
    void setSignedIn (bool isSignedIn);

    void resized() override;

private:
    LumenMainComponent& window;
    juce::Label headingLabel, loadingLabel;
    std::vector<std::unique_ptr<DiscoverBrowserFeatureCard>> cards;
};
