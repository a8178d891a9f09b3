#include "ui/look/styles/KorvexLookAndFeel.h"

#include "ui/look/Drawing.h"
#include "ui/look/HoverHighlightedText.h"
#include "ui/look/KnobSettings.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int knobDragSensitivity = 500;
constexpr float accentDarkening = 1.8f;

constexpr float focusedButtonSaturation = 1.3f;
constexpr float buttonSaturation = 0.9f;
constexpr float pressedContrast = 0.2f;
constexpr float hoverContrast = 0.05f;

constexpr int maxThumbSize = 12;
constexpr float thumbProportion = 0.85f;
constexpr float maxTrackWidth = 6.0f;

constexpr auto faderKnobImage = "knobFader.png";
constexpr float faderKnobsPerLength = 6.0f;
constexpr float faderKnobInset = 0.525f; // In knob lengths: keeps the knob inside at both ends of its travel.
constexpr float minFaderImageSize = 20.0f;
constexpr float maxFaderImageSize = 160.0f;

juce::Point<float> getThumbCentre (juce::Rectangle<float> area, float position, bool isHorizontal)
{
    return isHorizontal ? area.getCentre().withX (position) : area.getCentre().withY (position);
}

void drawTrackSlider (juce::Graphics& g, juce::Rectangle<float> area, float position, float thumbSize,
                      const juce::Slider& slider)
{
    const bool isHorizontal = slider.isHorizontal();
    const float trackWidth = std::min (maxTrackWidth, 0.25f * (isHorizontal ? area.getHeight() : area.getWidth()));
    const auto start = getThumbCentre (area, isHorizontal ? area.getX() : area.getBottom(), isHorizontal);
    const auto end = getThumbCentre (area, isHorizontal ? area.getRight() : area.getY(), isHorizontal);
    const auto thumbCentre = getThumbCentre (area, position, isHorizontal);

    const auto strokeTo = [&] (juce::Point<float> target, int colourId)
    {
        juce::Path track;
        track.startNewSubPath (start);
        track.lineTo (target);
        g.setColour (slider.findColour (colourId));
        g.strokePath (track, { trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    };

    strokeTo (end, juce::Slider::backgroundColourId);
    strokeTo (thumbCentre, juce::Slider::trackColourId);

    const auto thumb = juce::Rectangle<float> (thumbSize, thumbSize).withCentre (thumbCentre);
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (thumb);
    g.setColour (juce::Colours::black);
    g.drawEllipse (thumb, 0.1f * thumbSize);
}

void drawVerticalFader (juce::Graphics& g, juce::Rectangle<float> area, float position, const juce::Slider& slider)
{
    const float width = area.getWidth();
    const auto proportion = (float) ((slider.getValue() - slider.getMinimum()) / slider.getRange().getLength());

    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (area, Drawing::cornerRadius);
    g.setColour (slider.findColour (juce::Slider::trackColourId));
    g.fillRoundedRectangle (area.reduced (0.25f * width, 0.0f).removeFromBottom (proportion * area.getHeight()),
                            Drawing::cornerRadius);

    const float knobLength = area.getHeight() / faderKnobsPerLength;
    const auto centre = area.getCentre().withY (position + (2.0f * proportion - 1.0f) * faderKnobInset * knobLength);

    if (const auto* knob = CustomImageCache::findImage (faderKnobImage))
    {
        const float side = std::max (minFaderImageSize, std::min (maxFaderImageSize, 2.0f * width));
        g.setOpacity (1.0f);
        g.drawImage (knob->getImage(), juce::Rectangle<float> (side, side).withCentre (centre),
                     juce::RectanglePlacement::centred);
        return;
    }

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillRoundedRectangle (juce::Rectangle<float> (0.8f * width, knobLength).withCentre (centre),
                            Drawing::cornerRadius);
    g.setColour (juce::Colours::white);
    g.fillRect (juce::Rectangle<float> (0.6f * width, 0.1f * knobLength).withCentre (centre));
}

/** The vertical fader, turned a quarter clockwise. */
void drawHorizontalFader (juce::Graphics& g, juce::Rectangle<float> area, float position, const juce::Slider& slider)
{
    const juce::Graphics::ScopedSaveState savedState (g);
    g.addTransform (
        juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi).translated (area.getTopRight()));
    drawVerticalFader (g, { area.getHeight(), area.getWidth() }, area.getRight() - position, slider);
}
} // namespace

juce::Colour getDarkAccentColour()
{
    return KorvexLookAndFeel::getAccentOrange().darker (accentDarkening);
}

KorvexLookAndFeel::KorvexLookAndFeel() : BaseLookAndFeel (DefaultFace::semiBold)
{
    setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    setColour (juce::TableHeaderComponent::textColourId, juce::Colours::white);
    setColour (juce::TableHeaderComponent::backgroundColourId, getPanelDarkGrey());
    setColour (juce::TableHeaderComponent::highlightColourId, getDarkAccentColour());

    KnobSettings::dragSensitivity = knobDragSensitivity;
    KnobSettings::valueEditModifiers = juce::ModifierKeys::rightButtonModifier;
}

void KorvexLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                              const juce::Colour& backgroundColour, bool isHighlighted, bool isDown)
{
    const float saturation = button.hasKeyboardFocus (true) ? focusedButtonSaturation : buttonSaturation;
    auto fill = Drawing::fadedIfDisabled (backgroundColour.withMultipliedSaturation (saturation), button);

    if ((isHighlighted || isDown) && ! DrawingProperty::isFlagSet (button, DrawingProperty::disableMouseOverlay))
        fill = fill.contrasting (isDown ? pressedContrast : hoverContrast);

    Drawing::drawButtonBody (g, button, fill, Drawing::cornerRadius);
}

void KorvexLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isDown)
{
    using namespace DrawingProperty;

    const int maxLines = isFlagSet (button, textButtonDoNotBreakTextInLines) ? 1 : 2;
    const float topProportion = getFloat (button, textButtonUseTopProportionOnly).value_or (1.0f);
    const int colourId = isDown ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    g.setColour (Drawing::fadedIfDisabled (button.findColour (colourId), button));
    Drawing::drawButtonLabel (g, button, getTextButtonFont (button, button.getHeight()), maxLines, topProportion);
}

void KorvexLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    auto textColour = label.findColour (juce::Label::textColourId);

    if (const auto* highlighted = dynamic_cast<const HoverHighlightedText*> (&label))
        textColour = highlighted->getHoverTextColour().value_or (textColour);

    drawLabelInColour (g, label, textColour);
}

int KorvexLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const int thickness = slider.isHorizontal() ? slider.getHeight() : slider.getWidth();
    return std::min (maxThumbSize, (int) (thumbProportion * (float) thickness));
}

void KorvexLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();

    if (slider.isBar() || slider.isTwoValue() || slider.isThreeValue())
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    else if (slider.getProperties()[DrawingProperty::drawStyle].toString() == DrawingProperty::trackDrawStyle)
        drawTrackSlider (g, area, sliderPos, (float) getSliderThumbRadius (slider), slider);
    else if (slider.isHorizontal())
        drawHorizontalFader (g, area, sliderPos, slider);
    else
        drawVerticalFader (g, area, sliderPos, slider);
}
