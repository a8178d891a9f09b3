/*
 * Draws a curve from one value per pixel column, as a faint wide stroke below a thin bright one.
 * The timer only asks for a repaint; the derived class computes its next frame inside paint, so
 * its state advances with each paint, not with the clock.
 */
#include "ui/panels/tone/CurveDisplay.h"

#include "ui/panels/controls/PanelColours.h"

namespace
{
constexpr float lineWidth = 1.0f;
constexpr float glowWidth = 2.0f;
constexpr float glowAlpha = 0.15f;
} // namespace

CurveDisplay::CurveDisplay (const Halden::Program& programToShow, const juce::String& name, int frameIntervalMs)
    : Component (name),
      program (programToShow)
{
    setSize (designWidth, designHeight);
    setInterceptsMouseClicks (false, true);
    startTimer (frameIntervalMs);
}

void CurveDisplay::paint (juce::Graphics& g)
{
    points.resize ((size_t) getWidth());
    computeNextFrame (points);

    juce::Path curve;
    // The curve starts at mid-height, and the loop at 1, so the first column's value is not drawn.
    curve.startNewSubPath (0.0f, (float) (getHeight() / 2));

    for (size_t x = 1; x < points.size(); ++x)
    {
        const float value = juce::jlimit (-1.0f, 1.0f, points[x]);
        // At a height of 82, the value 1 lies at y = 1, 0 at 41 and -1 at 81, which leaves room
        // for the strokes.
        curve.lineTo ((float) x, juce::jmap (value, -1.0f, 1.0f, (float) getHeight() - 1.0f, 1.0f));
    }

    g.setColour (PanelColours::readout.withAlpha (glowAlpha));
    g.strokePath (curve, juce::PathStrokeType (glowWidth));
    g.setColour (PanelColours::readout);
    g.strokePath (curve, juce::PathStrokeType (lineWidth));
}
