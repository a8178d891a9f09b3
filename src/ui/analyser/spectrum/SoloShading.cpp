/*
 * Turns a band's solo region into one or two gradients over the spectrum. An edge region gets a
 * single shade, running from its frequency to one side of the view. The others get two, which
 * either meet in the middle or run out to both sides.
 */
#include "ui/analyser/spectrum/SoloShading.h"

#include "ui/analyser/eq/EqControlBand.h"
#include "ui/analyser/spectrum/SpectrumAxes.h"

namespace
{
const juce::Colour dark { 0x59000000 }, light { 0x0a000000 };
constexpr float fadeRatio = 1.15f;

/** From the edge to the far end: light at the edge, and dark from the end of the fade on. */
void shade (juce::Graphics& g, juce::Rectangle<float> view, float edgeHz, float fadeEndHz, float farX)
{
    // The ratio gives each fade the same width on the logarithmic axis, wherever the edge is: from
    // 1000 Hz it ends at 1150 Hz going up, or at about 870 Hz going down.
    const float edgeX = FrequencyAxis::toPosition (edgeHz) * view.getWidth();
    const float fadeEndX = FrequencyAxis::toPosition (fadeEndHz) * view.getWidth();

    // Whole pixels, so that two shades meet without a seam.
    const auto columns = juce::Range<int>::between (juce::roundToInt (edgeX), juce::roundToInt (farX));

    g.setGradientFill (juce::ColourGradient::horizontal (light, edgeX, dark, fadeEndX));
    g.fillRect (columns.getStart(), 0, columns.getLength(), (int) view.getHeight());
}
} // namespace

void drawSoloShading (juce::Graphics& g, juce::Rectangle<float> view, const SoloRegion& region)
{
    const auto shadeAbove = [&] (float edge, float farX) { shade (g, view, edge, edge * fadeRatio, farX); };
    const auto shadeBelow = [&] (float edge, float farX) { shade (g, view, edge, edge / fadeRatio, farX); };

    // Tested first, because an edge region is described by frequency1 alone.
    if (region.isEdge && region.isUpward)
    {
        shadeAbove (region.frequency1, view.getRight());
    }
    else if (region.isEdge)
    {
        shadeBelow (region.frequency1, 0.0f);
    }
    else if (region.isBandPass)
    {
        // The geometric mean lies halfway on the logarithmic axis: 500 and 2000 Hz give 1000 Hz.
        // Both shades end at this same x.
        const float centre = std::sqrt (region.frequency1 * region.frequency2);
        const float centreX = FrequencyAxis::toPosition (centre) * view.getWidth();
        shadeAbove (region.frequency1, centreX);
        shadeBelow (region.frequency2, centreX);
    }
    else
    {
        shadeBelow (region.frequency1, 0.0f);
        shadeAbove (region.frequency2, view.getRight());
    }
}
