/*
 * Fills its bounds with a colour that shifts slightly with the mouse state, and draws a cached
 * icon over it. The colour is kept under the text button's id, though this is a plain button, and
 * is looked up at each paint.
 */
#pragma once

#include "ui/look/ExchangeColours.h"
#include "ui/look/images/CustomImageCache.h"

/** The exchange window's "Back" button: an arrow on a dark square. */
class DiscoverBrowserBackButton final : public juce::Button
{
public:
    static std::unique_ptr<DiscoverBrowserBackButton> create() { return std::make_unique<DiscoverBrowserBackButton>(); }

    DiscoverBrowserBackButton() : Button ("Back")
    {
        setColour (juce::TextButton::buttonColourId, getLumenDarkColour());
    }

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override
    {
        const auto colour = findColour (juce::TextButton::buttonColourId);
        /* Being pressed wins over hovering; at rest the colour is brightened by 0, which leaves it
           unchanged. */
        g.setColour (isDown ? colour.darker (feedbackAmount) : colour.brighter (isHighlighted ? feedbackAmount : 0.0f));
        g.fillAll();
        icon->drawWhole (g, getLocalBounds());
    }

private:
    static constexpr float feedbackAmount = 0.02f;

    const CachedResampledImage* const icon = CustomImageCache::getImage ("LM_Browser_Back_Icon.png");
};
