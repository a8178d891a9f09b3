#pragma once

#include "ui/look/images/FilmStrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle button drawn from a film strip of two frames: off above, on below. It starts at the size of one frame. */
class TwoFrameButton : public juce::ToggleButton
{
public:
    /** An inverted button swaps the frames. */
    explicit TwoFrameButton (const CachedResampledImage* image, bool inverted = false, const juce::String& name = {});

    /** The frame follows the press in place of the toggle state. */
    void setMomentary (bool shouldFollowPress) { momentary = shouldFollowPress; }

    /** Only points inside it take clicks, unless it is empty. It is in the button's own pixels, and is not scaled. */
    void setHitRectangle (juce::Rectangle<int> area) { hitRectangle = area; }

    bool hitTest (int x, int y) override;

protected:
    void drawFrame (juce::Graphics&, bool isPressed) const;

private:
    const FilmStrip strip;
    const bool inverted;
    bool momentary = false;
    juce::Rectangle<int> hitRectangle;
};
