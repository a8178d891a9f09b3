#pragma once

#include "ui/exchange/common/DesignScale.h"

/** Scrolls a page of the exchange, which it does not own, up and down. */
class ExchangeViewport : public juce::Viewport
{
public:
    explicit ExchangeViewport (juce::Component& page)
    {
        setViewedComponent (&page, false);
        setScrollBarsShown (true, false);
        getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (thumbColour));
    }

    void scaleScrollBar (DesignScale scale) { setScrollBarThickness (scale.truncate (scrollBarThickness)); }
    void scrollToTop() { setViewPosition (0, 0); }

private:
    static constexpr juce::uint32 thumbColour = 0xff272727;
    static constexpr int scrollBarThickness = 10;
};
