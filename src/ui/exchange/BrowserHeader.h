#pragma once

#include "ui/exchange/discover/LandingPage.h"

/** The band behind the search bar: transparent at the top of the Discover page, and black once it has scrolled. */
class BrowserHeader final : public juce::Component
{
public:
    explicit BrowserHeader (LumenMainComponent& exchangeWindow) : window (exchangeWindow) {}

    void paint (juce::Graphics& g) override
    {
        const int scrolled = juce::jlimit (0, fadeDistance, window.getLandingPage().getScrollPosition());
        g.fillAll (juce::Colours::black.withAlpha ((float) scrolled / (float) fadeDistance));
    }

private:
    static constexpr int fadeDistance = 64;

    LumenMainComponent& window;
};
