#include "ui/widgets/buttons/TwoFrameButton.h"

TwoFrameButton::TwoFrameButton (const CachedResampledImage* image, bool isInverted, const juce::String& name)
    : ToggleButton (name),
      strip (image, 2),
      inverted (isInverted)
{
    setSize (strip.getFrameWidth(), strip.getFrameHeight());
}

bool TwoFrameButton::hitTest (int x, int y)
{
    return ToggleButton::hitTest (x, y) && (hitRectangle.isEmpty() || hitRectangle.contains (x, y));
}

void TwoFrameButton::drawFrame (juce::Graphics& g, bool isPressed) const
{
    const bool isOn = momentary ? isPressed : getToggleState();
    strip.drawFrame (g, isOn != inverted ? 1 : 0, getLocalBounds());
}
