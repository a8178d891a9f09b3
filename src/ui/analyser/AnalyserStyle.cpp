/*
 * Paints the background and grid that the analyser views share, and sets up the text of their
 * scales. Sizes follow the view's height, so the look scales with it.
 */
#include "ui/analyser/AnalyserStyle.h"

#include "ui/look/Fonts.h"

namespace AnalyserStyle
{
namespace
{
constexpr float scaleFontHeight = 0.029223744f;

struct Stop
{
    double position;
    float alpha;
};

constexpr Stop gridStops[] { { 0.08, 0.3f }, { 0.5, 0.4f }, { 0.9, 0.3f } };
} // namespace

void fillBackground (juce::Graphics& g, juce::Rectangle<float> view)
{
    // The view only places the gradient; fillAll paints the whole clip region.
    g.setGradientFill (juce::ColourGradient::vertical (backgroundTop, backgroundBottom, view));
    g.fillAll();
}

void drawHorizontalGrid (juce::Graphics& g, juce::Rectangle<float> view, std::span<const float> positions)
{
    // Both ends are the grid colour at zero alpha, so only the opacity changes along a line.
    auto fade = juce::ColourGradient::horizontal (grid.withAlpha (0.0f), grid.withAlpha (0.0f), view);

    for (const auto& stop : gridStops)
        fade.addColour (stop.position, grid.withAlpha (stop.alpha));

    g.setGradientFill (fade);
    // At a height of 438 the proportion gives about 0.74, which is raised to 1 pixel; lines grow
    // thicker only above a height of about 596.
    const float thickness = std::max (1.0f, view.getHeight() * gridThickness);

    // Positions are in pixels, and each line is centred on its own.
    for (const float y : positions)
        g.fillRect (0.0f, y - thickness / 2.0f, view.getWidth(), thickness);
}

void useScaleText (juce::Graphics& g, juce::Rectangle<float> view)
{
    g.setColour (scaleText);
    g.setFont (makeDefaultFont (view.getHeight() * scaleFontHeight));
}
} // namespace AnalyserStyle
