#include "ui/widgets/buttons/CloseButtonX.h"

namespace
{
// Proportions of the button's size.
constexpr float crossMargin = 6.0f / 23.0f;
constexpr float crossThickness = 2.0f / 23.0f;

constexpr float hoverAlpha = 0.7f;
} // namespace

CloseButtonX::CloseButtonX (const juce::String& name) : Button (name)
{
    setColour (juce::TextButton::buttonColourId, juce::Colour (0xffe3e3e3));
    setColour (juce::TextButton::textColourOffId, juce::Colour (0xff030303));
    addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
}

void CloseButtonX::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (findColour (juce::TextButton::buttonColourId).withAlpha (isHighlighted ? hoverAlpha : 1.0f));
    g.fillEllipse (bounds);

    const auto cross = bounds.reduced (bounds.getWidth() * crossMargin, bounds.getHeight() * crossMargin);
    const float thickness = bounds.getHeight() * crossThickness;
    g.setColour (findColour (juce::TextButton::textColourOffId));
    g.drawLine ({ cross.getTopLeft(), cross.getBottomRight() }, thickness);
    g.drawLine ({ cross.getBottomLeft(), cross.getTopRight() }, thickness);
}
