/*
 * Draws every band's handle afresh from the model's state and the view's positions, with sizes
 * that scale with the layer's height so that they match the design at any size.
 */
#include "ui/analyser/eq/EqControlPointComponent.h"

#include "ui/analyser/AnalyserStyle.h"
#include "ui/analyser/spectrum/SpectrumComponentV2.h"

namespace
{
constexpr int handleDiameter = 15;
constexpr int highlightDiameter = 19;

float getDiameter (int height, int designDiameter)
{
    return (float) (height * designDiameter / AnalyserStyle::designHeight);
}

float getLineWidth (int height)
{
    return (float) height / AnalyserStyle::designHeight;
}
} // namespace

float EqControlPointComponent::getReach (int height)
{
    // The hover ring's stroke is two line widths wide and centred on its circle, so one line width
    // lies outside the radius.
    return getDiameter (height, highlightDiameter) / 2.0f + getLineWidth (height);
}

void EqControlPointComponent::paint (juce::Graphics& g)
{
    const float lineWidth = getLineWidth (getHeight());

    for (size_t index = 0; index < model.getNumBands(); ++index)
    {
        const auto& band = model.getBand (index);
        // An empty hoveredBand equals no index, so no handle is then highlighted.
        const bool isHovered = index == hoveredBand;

        const auto circle = [&] (int designDiameter)
        {
            const auto diameter = getDiameter (getHeight(), designDiameter);
            return juce::Rectangle (diameter, diameter).withCentre (view.getHandlePosition (index));
        };

        g.setColour (band.colour);
        // The outline is drawn whether the band is on or off; being on adds the fill.
        g.drawEllipse (circle (handleDiameter), isHovered ? 2.0f * lineWidth : lineWidth);

        if (band.isEnabled())
            g.fillEllipse (circle (handleDiameter));

        if (isHovered)
        {
            g.setColour (juce::Colours::white);
            g.drawEllipse (circle (highlightDiameter), 2.0f * lineWidth);
        }
    }
}
