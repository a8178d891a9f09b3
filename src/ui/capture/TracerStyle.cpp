/*
 * Gives the capture's screens one look: colours, sizes and fonts for buttons and labels,
 * recoloured icons, and the row of steps. The style functions change a widget that the caller owns
 * and keep nothing themselves. They set unscaled sizes, whereas drawTracerTabs multiplies its
 * measures by the scale it is given.
 */
#include "ui/capture/TracerStyle.h"

#include "ui/look/DrawingProperties.h"
#include "ui/look/Fonts.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int buttonWidth = 85, buttonHeight = 33;

constexpr float stepSpacing = 154, stepCentreY = 51, stepDiameter = 17, stepBarHeight = 2;
constexpr float stepFontHeight = 14, stepLabelTop = 17, stepLabelWidth = 60, stepLabelHeight = 20;
} // namespace

namespace TracerStyle
{
void styleButton (FancyTextButton& button)
{
    button.setColour (juce::TextButton::textColourOffId, textColour);
    button.setColour (juce::TextButton::textColourOnId, accentColour);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentWhite);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentWhite);
    button.setColour (juce::ComboBox::outlineColourId, textColour);
    button.setColour (juce::ComboBox::focusedOutlineColourId, accentColour);
    button.getProperties().set (DrawingProperty::textButtonSpecialFont, true);
    button.setSize (buttonWidth, buttonHeight);
}

void styleLabel (AutoResizableLabel& label, int width, juce::Justification justification, float fontProportion)
{
    label.setSize (width, labelHeight);
    label.setFontScaled (makeFont (getInterRegularTypeface()), fontProportion);
    label.setJustificationType (justification);
    label.setColour (juce::Label::textColourId, textColour);
}

const juce::Drawable* getIcon (const std::string& name, juce::Colour colour)
{
    return CustomImageCache::getRecolouredDrawable (name, juce::Colours::black, colour);
}

void styleMark (juce::DrawableButton& mark, const std::string& iconName, juce::Colour colour, int size)
{
    // A missing icon sets no picture, but the mark still gets its size, so the layout stays the
    // same.
    if (const auto* icon = getIcon (iconName, colour))
        mark.setImages (icon);

    mark.setEdgeIndent (0);
    mark.setWantsKeyboardFocus (false);
    mark.setSize (size, size);
}
} // namespace TracerStyle

void drawTracerTabs (juce::Graphics& g, const juce::StringArray& names, int activeIndex, float scale, int width)
{
    // Centres the row: four names at scale 1 and width 1154 give (1154 - 3 * 154) / 2 = 346, so
    // the steps lie at 346, 500, 654 and 808. The width is already scaled, so only the spacing is
    // multiplied.
    const float firstX = (static_cast<float> (width) - static_cast<float> (names.size() - 1) * stepSpacing * scale) / 2;
    const auto xOf = [&] (int step) { return firstX + static_cast<float> (step) * stepSpacing * scale; };
    const auto colourOf = [&] (int step)
    { return step <= activeIndex ? TracerStyle::accentColour : TracerStyle::textColour; };

    // Bar n joins step n - 1 to step n and has the colour of step n, so with step 1 active the bar
    // before it is lit and the one after it is not. Bars are drawn first, and the circles then
    // cover their ends.
    for (int step = 1; step < names.size(); ++step)
    {
        g.setColour (colourOf (step));
        g.fillRect (xOf (step - 1), (stepCentreY - stepBarHeight / 2) * scale, stepSpacing * scale,
                    stepBarHeight * scale);
    }

    g.setFont (makeFont (getInterBoldTypeface(), stepFontHeight * scale));

    for (int step = 0; step < names.size(); ++step)
    {
        const auto circle = juce::Rectangle (stepDiameter, stepDiameter) * scale;
        // Lies around x = 0 until it is moved to its step. At scale 1, a step at 346 has its label
        // from 316 to 376, and from 17 to 37 in height, above the circle that begins at 42.5.
        const auto label = juce::Rectangle (-stepLabelWidth / 2, stepLabelTop, stepLabelWidth, stepLabelHeight) * scale;

        g.setColour (colourOf (step));
        g.fillEllipse (circle.withCentre ({ xOf (step), stepCentreY * scale }));
        g.drawText (names[step], label.translated (xOf (step), 0), juce::Justification::centred, true);
    }
}
