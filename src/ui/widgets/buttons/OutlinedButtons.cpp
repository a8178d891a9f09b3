#include "ui/widgets/buttons/OutlinedButtons.h"

#include "ui/look/Drawing.h"
#include "ui/look/DrawingProperties.h"

namespace
{
constexpr float hoverAlpha = 0.85f;

/** Proportions of the button's height. */
struct BodyShape
{
    float radius = 0.46f;
    float border = 0.046f;
};

void drawBody (juce::Graphics& g, const juce::Button& button, BodyShape shape, float alpha, bool isPressed)
{
    const int fillId = isPressed ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId;
    const int outlineId = isPressed ? juce::ComboBox::focusedOutlineColourId : juce::ComboBox::outlineColourId;

    const auto bounds = button.getLocalBounds().toFloat();
    const float radius = shape.radius * bounds.getHeight();
    const float border = shape.border * bounds.getHeight();

    g.setColour (button.findColour (fillId).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (bounds.reduced (border), radius - border);
    g.setColour (button.findColour (outlineId).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (bounds.reduced (border / 2), radius, border);
}
} // namespace

TextAndImageButton::TextAndImageButton (const CachedResampledImage* picture, const juce::String& name)
    : MidiConfigurableWidget (name),
      image (picture)
{
    jassert (image != nullptr && image->isValid());
    setSize (image->getWidth(), image->getHeight());
}

void TextAndImageButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isPressed)
{
    BodyShape shape;
    shape.radius =
        getProperties().getWithDefault (DrawingProperty::textButtonBorderRadiusHeightProportion, shape.radius);
    shape.border =
        getProperties().getWithDefault (DrawingProperty::textButtonBorderThicknessHeightProportion, shape.border);

    const float alpha = isHighlighted ? hoverAlpha : 1.0f;
    drawBody (g, *this, shape, alpha, isPressed);

    g.setOpacity (alpha);
    image->drawWhole (g, getLocalBounds());
    getLookAndFeel().drawButtonText (g, *this, false, isPressed);
}

void FancyTextButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isPressed)
{
    const float enabledAlpha = isHighlighted ? hoverAlpha : 1.0f;
    drawBody (g, *this, {}, isEnabled() ? enabledAlpha : Drawing::disabledAlpha, isPressed);
    getLookAndFeel().drawButtonText (g, *this, false, isPressed);
}
