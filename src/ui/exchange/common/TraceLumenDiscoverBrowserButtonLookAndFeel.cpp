/*
 * Paints text buttons as dark pills with white text, and gives such buttons a shared style object.
 * The style is created with the first holder and deleted with the last, so each button keeps a
 * holder as a member for as long as it uses the style. Sizes follow the button's height, so the
 * pill keeps its shape at every scale.
 */
#include "ui/exchange/common/TraceLumenDiscoverBrowserButtonLookAndFeel.h"

#include "ui/look/Drawing.h"
#include "ui/look/DrawingProperties.h"
#include "ui/look/ExchangeColours.h"
#include "ui/look/Fonts.h"

namespace
{
constexpr float cornerProportion = 0.45f;
constexpr float fontProportion = 0.6f;
constexpr float feedbackAmount = 0.02f;
} // namespace

TraceLumenDiscoverBrowserButtonLookAndFeel::TraceLumenDiscoverBrowserButtonLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, getLumenDarkColour());
    setColour (juce::TextButton::buttonOnColourId, getLumenDarkColour());
    setColour (juce::TextButton::textColourOffId, getLumenWhiteColour());
    setColour (juce::TextButton::textColourOnId, getLumenWhiteColour());
}

void TraceLumenDiscoverBrowserButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                                       const juce::Colour&, bool isHighlighted,
                                                                       bool isDown)
{
    // The base colour comes from this look and feel and not from the argument, so a colour set on
    // a single button has no effect here.
    const auto colour = findColour (juce::TextButton::buttonColourId)
                            .brighter (isHighlighted ? feedbackAmount : 0.0f)
                            .darker (isDown ? feedbackAmount : 0.0f);

    Drawing::fillRounded (g, button.getLocalBounds(), colour, cornerProportion * (float) button.getHeight());
}

juce::Font TraceLumenDiscoverBrowserButtonLookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // A button 40 high gets text of height 24, and one whose property is 0.5 gets 12. Without the
    // property the factor is 1.
    const float proportion = button.getProperties().getWithDefault (DrawingProperty::textButtonFontProportion, 1.0);
    return makeFont (getInterRegularTypeface(), (float) buttonHeight * fontProportion * proportion);
}

juce::SharedResourcePointer<TraceLumenDiscoverBrowserButtonLookAndFeel>
getSharedTraceLumenDiscoverBrowserButtonLookAndFeel()
{
    return {};
}

DiscoverButton::DiscoverButton (const juce::String& text, std::function<void()> action)
    : TextButton (text),
      pillLookAndFeel (getSharedTraceLumenDiscoverBrowserButtonLookAndFeel())
{
    setLookAndFeel (&pillLookAndFeel.get());
    onClick = std::move (action);
}

DiscoverButton::~DiscoverButton()
{
    // Members are destroyed before the base class, so the button must let go of the style before
    // its holder can delete it.
    setLookAndFeel (nullptr);
}
