#include "ui/look/styles/DialogComponentsLookAndFeel.h"

#include "ui/look/Drawing.h"
#include "ui/look/Singleton.h"

namespace
{
constexpr float listBrightening = 0.04f;
constexpr float pressedShade = 0.2f;
constexpr int maxButtonTextLines = 2;
} // namespace

DialogComponentsLookAndFeelImpl::DialogComponentsLookAndFeelImpl() : BaseLookAndFeel (DefaultFace::regular)
{
    setColour (juce::ListBox::backgroundColourId, getDarkColour().brighter (listBrightening));
    setColour (juce::TextButton::buttonColourId, juce::Colours::white);
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::white);
    setColour (juce::TextButton::textColourOnId, getDarkColour());
    setColour (juce::TextButton::textColourOffId, getDarkColour());
}

juce::Font DialogComponentsLookAndFeelImpl::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    return makeDefaultFont (getButtonFontHeight (button, buttonHeight, plainButtonFontProportion), juce::Font::bold);
}

juce::Colour DialogComponentsLookAndFeelImpl::getButtonFill (const juce::Button& button, bool isHighlighted,
                                                             bool isDown) const
{
    const auto brightening = DrawingProperty::getFloat (button, DrawingProperty::mouseOverColorBrightness);
    const auto dark = getDarkColour().brighter (brightening.value_or (0.0f));
    const auto light = button.findColour (juce::TextButton::buttonColourId);

    if (! isDown && ! button.getToggleState())
        return isHighlighted != invertButtonColours ? dark : light;

    const float shade = isDown ? pressedShade : 0.0f;

    if (invertButtonColours)
        return dark.overlaidWith (Drawing::fadedIfDisabled (dark, button).darker (shade));

    const auto onColour = Drawing::fadedIfDisabled (button.findColour (juce::TextButton::buttonOnColourId), button);
    return light.overlaidWith (onColour.contrasting (shade));
}

void DialogComponentsLookAndFeelImpl::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                            const juce::Colour&, bool isHighlighted, bool isDown)
{
    const float radius = 0.5f * (float) std::min (button.getWidth(), button.getHeight());
    Drawing::drawButtonBody (g, button, getButtonFill (button, isHighlighted, isDown), radius);
}

void DialogComponentsLookAndFeelImpl::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isHighlighted,
                                                      bool isDown)
{
    const int colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    if (isHighlighted && ! isDown)
        g.setColour (invertButtonColours ? getDarkColour() : juce::Colours::white);
    else if (invertButtonColours)
        g.setColour (juce::Colours::white);
    else
        g.setColour (Drawing::fadedIfDisabled (button.findColour (colourId), button));

    Drawing::drawButtonLabel (g, button, getTextButtonFont (button, button.getHeight()), maxButtonTextLines, 1.0f);
}

DialogComponentsLookAndFeel* DialogComponentsLookAndFeel::getSharedInstance()
{
    return Halden::Singleton<DialogComponentsLookAndFeel>::getInstance();
}
