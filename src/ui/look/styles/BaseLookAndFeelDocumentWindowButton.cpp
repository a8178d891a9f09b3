/*
 * Paints a flat fill chosen by the hover, press and enabled states, then a glyph chosen by the
 * toggle state and scaled into the middle of the button.
 */
#include "ui/look/styles/BaseLookAndFeelDocumentWindowButton.h"

namespace
{
// Left free on each side of the glyph: a button 30 pixels high has margins of 9 and a glyph up to
// 12 across.
constexpr float glyphMarginProportion = 0.3f;
constexpr float pressedDarkening = 0.2f;
constexpr float subduedHoverAlpha = 0.6f;
} // namespace

BaseLookAndFeelDocumentWindowButton::BaseLookAndFeelDocumentWindowButton (const juce::String& name, juce::Colour shape,
                                                                          juce::Colour hover, juce::Colour background,
                                                                          juce::Path normal, juce::Path toggled)
    : Button (name),
      shapeColour (shape),
      hoverColour (hover),
      backgroundColour (background),
      normalShape (std::move (normal)),
      toggledShape (std::move (toggled))
{
}

void BaseLookAndFeelDocumentWindowButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isPressed)
{
    // Hovering decides first, so the darker background shows only for a press without a highlight.
    // A disabled button still reacts to hovering, but in the subdued colour.
    if (isHighlighted)
        g.fillAll (isPressed || ! isEnabled() ? hoverColour.withAlpha (subduedHoverAlpha) : hoverColour);
    else
        g.fillAll (isPressed ? backgroundColour.darker (pressedDarkening) : backgroundColour);

    // The square's side is the button's height, so widening the button does not enlarge the glyph.
    const auto square = getLocalBounds().withSizeKeepingCentre (getHeight(), getHeight()).toFloat();
    const auto& shape = getToggleState() ? toggledShape : normalShape;

    g.setColour (shapeColour);
    g.fillPath (shape,
                shape.getTransformToScaleToFit (square.reduced (glyphMarginProportion * square.getHeight()), true));
}
