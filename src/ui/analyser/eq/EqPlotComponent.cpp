/*
 * Paints each enabled band as an outline with a graded fill down or up to the 0 dB line, then the
 * summed curve on top. One path serves as scratch space for all of them, so it is cleared before
 * each curve. Hovered and dragged bands are drawn stronger and with a glow.
 */
#include "ui/analyser/eq/EqPlotComponent.h"

#include "ui/analyser/spectrum/SpectrumComponentV2.h"

namespace
{
struct Alphas
{
    float outline, fillAtZero, fillAtExtreme;
};

constexpr Alphas restingAlphas { 0.15f, 0.05f, 0.1f }, highlightedAlphas { 1.0f, 0.4f, 0.95f };
constexpr float glowAlpha = 0.05f;
constexpr float glowWidths[] { 2.0f, 4.0f, 6.0f };
constexpr float lineWidth = 1.0f;
constexpr juce::uint32 sumColour = 0xe5b4b4b4;

// A steep filter falls without end, and no renderer takes such coordinates.
constexpr float deepestDb = -200.0f;
} // namespace

EqPlotComponent::EqPlotComponent (EqDataModel& shownModel, const SpectrumComponentV2& owner)
    : EqLayer (shownModel, owner)
{
    // Keeps the drawn curves as an image, so that repaints of the spectrum beneath need not stroke
    // them again.
    setBufferedToImage (true);
}

void EqPlotComponent::setDraggedBand (BandIndex band)
{
    if (std::exchange (draggedBand, band) != band)
        repaint();
}

float EqPlotComponent::toY (float decibels) const
{
    // Limits the level before it is converted, which also turns minus infinity into -200 dB.
    return view.eqDbToY (std::max (deepestDb, decibels));
}

void EqPlotComponent::paint (juce::Graphics& g)
{
    for (size_t band = 0; band < model.getNumBands(); ++band)
        if (model.getBand (band).isEnabled())
            drawBand (g, band);

    path.clear();
    // Starts at the first level, so no line leads in from 0 dB as it does for a band.
    path.startNewSubPath (0.0f, toY (model.getSum().front()));
    traceCurve (model.getSum());

    g.setColour (juce::Colour (sumColour));
    g.strokePath (path, juce::PathStrokeType (lineWidth));
}

void EqPlotComponent::drawBand (juce::Graphics& g, size_t band)
{
    const auto& curve = model.getCurve (band);
    const auto colour = model.getBand (band).colour;
    const bool isHighlighted = band == hoveredBand || band == draggedBand;
    const auto alphas = isHighlighted ? highlightedAlphas : restingAlphas;

    const float zeroY = toY (0.0f);
    // Compares sizes but returns the signed level: between 3 and -12 it picks -12, so the fill
    // grows stronger towards the deeper side.
    const float extremeY = toY (std::ranges::max (curve, {}, [] (float level) { return std::abs (level); }));

    path.clear();
    // Starting and ending at 0 dB makes the closed path enclose just the area between the curve
    // and that line.
    path.startNewSubPath (0.0f, zeroY);
    traceCurve (curve);
    path.lineTo ((float) getWidth(), zeroY);

    g.setColour (colour.withAlpha (alphas.outline));
    // Stroked before the path is closed, so the outline does not run along the 0 dB line.
    g.strokePath (path, juce::PathStrokeType (lineWidth));
    path.closeSubPath();

    // A flat band has no area, and its gradient would have no direction.
    if (std::abs (extremeY - zeroY) >= lineWidth)
    {
        g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (alphas.fillAtZero), zeroY,
                                                           colour.withAlpha (alphas.fillAtExtreme), extremeY));
        g.fillPath (path);
    }

    if (isHighlighted)
    {
        g.setColour (colour.withAlpha (glowAlpha));

        // The strokes overlap, so the glow is densest at the line and fades outwards.
        for (const float width : glowWidths)
            g.strokePath (path, juce::PathStrokeType (width));
    }
}

void EqPlotComponent::traceCurve (const std::vector<float>& levels)
{
    // There is one gap fewer than points: 900 levels over 1798 pixels lie 2 apart, and the last
    // falls on the right edge. Needs at least two levels.
    const float spacing = (float) getWidth() / (float) (levels.size() - 1);

    for (size_t point = 0; point < levels.size(); ++point)
        path.lineTo ((float) point * spacing, toY (levels[point]));
}
