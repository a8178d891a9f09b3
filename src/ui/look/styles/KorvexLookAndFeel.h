#pragma once

#include "ui/look/styles/BaseLookAndFeel.h"

/** The main look and feel, with the palette that views draw with. The process has one, held through
    juce::SharedResourcePointer and made the default. Building it also sets the KnobSettings. */
class KorvexLookAndFeel : public BaseLookAndFeel
{
public:
    KorvexLookAndFeel();

    static juce::Colour getAccentOrange() { return juce::Colour (0xfffd9536); }
    static juce::Colour getMeterOrange() { return juce::Colour (0xfff27248); }
    static juce::Colour getMeterRed() { return juce::Colour (0xffd73e0c); }
    static juce::Colour getSoftOrange() { return juce::Colour (0xfff7953a); }
    static juce::Colour getLabelBronze() { return juce::Colour (0xff956a53); }
    static juce::Colour getTextLightGrey() { return juce::Colour (0xffeeeeee); }
    static juce::Colour getPanelBlack() { return juce::Colour (0xff141414); }
    static juce::Colour getPanelDarkGrey() { return juce::Colour (0xff2a2a2a); }
    static juce::Colour getMidGrey() { return juce::Colour (0xff959595); }
    static juce::Colour getBlueGrey() { return juce::Colour (0xff9f9fa2); }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool isHighlighted,
                               bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
};

/** The darkened accent of selected rows and table headers. */
juce::Colour getDarkAccentColour();
