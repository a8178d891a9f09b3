#include "ui/settings/BackButton.h"

namespace
{
constexpr juce::uint32 fillColour = 0xffe3e3e3, arrowColour = 0xff030303;
constexpr float highlightedAlpha = 0.7f;

// The arrowhead is drawn on a square grid.
constexpr float gridSize = 46.0f;
constexpr float tipX = 11.0f, tailX = 31.0f, topY = 10.0f, bottomY = 36.0f, thickness = 4.0f;
} // namespace

BackButton::BackButton (const juce::String& name) : Button (name)
{
    setColour (juce::TextButton::buttonColourId, juce::Colour (fillColour));
    setColour (juce::TextButton::textColourOffId, juce::Colour (arrowColour));
}

void BackButton::paintButton (juce::Graphics& g, bool isHighlighted, bool)
{
    g.fillAll (findColour (juce::TextButton::buttonColourId).withAlpha (isHighlighted ? highlightedAlpha : 1.0f));
    g.setColour (findColour (juce::TextButton::textColourOffId));

    const auto unitX = (float) getWidth() / gridSize;
    const auto unitY = (float) getHeight() / gridSize;

    for (const auto tailY : { topY, bottomY })
        g.drawLine (tipX * unitX, (float) getHeight() / 2.0f, tailX * unitX, tailY * unitY, thickness * unitY);
}
