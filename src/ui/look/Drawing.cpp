#include "ui/look/Drawing.h"

namespace Drawing
{
juce::Colour fadedIfDisabled (juce::Colour colour, const juce::Component& component)
{
    return component.isEnabled() ? colour : colour.withMultipliedAlpha (disabledAlpha);
}

void fillRounded (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour, float radius)
{
    g.setColour (colour);

    if (! colour.isTransparent())
        g.fillRoundedRectangle (area.toFloat(), radius);
}

void outlineRounded (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour colour, float radius)
{
    g.setColour (colour);

    if (! colour.isTransparent())
        g.drawRoundedRectangle (area.toFloat().reduced (0.5f), radius, 1.0f);
}

void drawPopupFrame (juce::Graphics& g, const juce::Component& popup)
{
    const auto area = popup.getLocalBounds();
    fillRounded (g, area, popup.findColour (juce::AlertWindow::backgroundColourId), popupCornerRadius);
    outlineRounded (g, area, popup.findColour (juce::AlertWindow::outlineColourId), popupCornerRadius);
}

void drawButtonBody (juce::Graphics& g, const juce::Button& button, juce::Colour fill, float radius)
{
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
    const bool roundLeft = ! button.isConnectedOnLeft();
    const bool roundRight = ! button.isConnectedOnRight();

    juce::Path body;
    body.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), radius, radius,
                              roundLeft, roundRight, roundLeft, roundRight);

    g.setColour (fill);
    g.fillPath (body);
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.strokePath (body, juce::PathStrokeType (1.0f));
}

void drawButtonLabel (juce::Graphics& g, const juce::TextButton& button, const juce::Font& font, int maxLines,
                      float topProportion)
{
    constexpr int maxVerticalIndent = 4;
    constexpr float verticalIndentProportion = 0.3f;
    constexpr float sideIndentPerFontHeight = 0.6f;

    const int width = button.getWidth();
    const int height = button.getHeight();
    const auto fullVerticalIndent = (float) button.proportionOfHeight (verticalIndentProportion);
    const int verticalIndent = std::min (maxVerticalIndent, (int) (fullVerticalIndent * topProportion));
    const int sideIndent =
        std::min (std::min (width, height) / 4, juce::roundToInt (font.getHeight() * sideIndentPerFontHeight));

    const int textWidth = width - 2 * sideIndent;
    const int textHeight = (int) ((float) height * topProportion) - 2 * verticalIndent;

    g.setFont (font);

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), sideIndent, verticalIndent, textWidth, textHeight,
                          juce::Justification::centred, maxLines);
}

juce::Path makeChevron (juce::Point<float> start, juce::Point<float> tip, juce::Point<float> end)
{
    juce::Path chevron;
    chevron.startNewSubPath (start);
    chevron.lineTo (tip);
    chevron.lineTo (end);
    return chevron;
}
} // namespace Drawing
