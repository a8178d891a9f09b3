/*
 * Draws what the capture pages share: paint puts the row of tabs on top with the page's own step
 * marked, sets the text colour and then lets the subclass add its texts through paintTexts.
 */
#include "ui/capture/screens/TracerScreen.h"

#include "ui/look/Fonts.h"

TracerScreen::TracerScreen (TracerComponent& owner, const juce::String& name, int indexOfStep)
    : AudioApplicationEditor (owner.processor, name),
      view (owner),
      stepIndex (indexOfStep)
{
    refreshDivisor = TracerStyle::ticksPerRefresh;
}

void TracerScreen::paint (juce::Graphics& g)
{
    drawTracerTabs (g, { "Welcome", "Setup", "Tracing", "Save" }, stepIndex, static_cast<float> (getScale()),
                    getWidth());
    g.setColour (TracerStyle::textColour);
    paintTexts (g);
}

void TracerScreen::drawTextBlock (juce::Graphics& g, const TextBlock& block, const juce::String& text) const
{
    // drawMultiLineText takes whole pixels: at scale 0.75 a baseline of 113 becomes 84.75 and is
    // drawn at 85.
    const auto scaled = [this] (int designValue) { return juce::roundToInt (designValue * getScale()); };

    g.setFont (makeFont (block.getTypeface(), block.fontHeight * static_cast<float> (getScale())));
    g.drawMultiLineText (text, scaled (block.x), scaled (block.baseline), scaled (block.width), block.justification);
}
