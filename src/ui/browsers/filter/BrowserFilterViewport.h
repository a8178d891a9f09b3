/*
 * Takes the strip as its viewed component and gives it a horizontal scroll bar alone.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Scrolls a filter strip, which it does not own, sideways. */
class BrowserFilterViewport final : public juce::Viewport
{
public:
    explicit BrowserFilterViewport (juce::Component& strip)
    {
        constexpr int stepSize = 16;
        setSingleStepSizes (stepSize, stepSize);
        setScrollBarsShown (false, true);
        setViewedComponent (&strip, false);
    }

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override
    {
        /* A wheel event of another component ends here, neither scrolled nor passed to the parent. */
        if (event.eventComponent == this)
            Viewport::mouseWheelMove (event, wheel);
    }
};
