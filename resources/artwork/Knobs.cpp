/*
 * Renders a rotary knob as a strip of 111 positions, in two sizes. drawKnob puts the origin at the
 * knob's centre, and the helpers it calls rely on that. It paints from the shadow and cap up to
 * the ring and pointer, which share one angle taken from the frame number.
 */
#include "artwork/Artwork.h"
#include "artwork/Drawing.h"

namespace Resources
{
namespace
{
constexpr int frameCount = 111;
constexpr int largeSize = 128;
constexpr int smallSize = 112;

constexpr float endAngle = 0.75f * juce::MathConstants<float>::pi;

// Measures in the large knob's pixels.
constexpr float ringRadius = 50.0f;
constexpr float ringWeight = 5.5f;
constexpr float capRadius = 38.0f;
constexpr float rimWidth = 1.8f;
constexpr float shadowRadius = 47.0f;
constexpr float shadowDrop = 5.0f;
constexpr float pointerStart = 15.0f;
constexpr float pointerEnd = 31.0f;
constexpr float pointerWeight = 4.6f;

void fillShadedDisc (juce::Graphics& g, float radius, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient::vertical (top, -radius, bottom, radius));
    fillDisc (g, {}, radius);
}

void drawCap (juce::Graphics& g)
{
    const auto shade = juce::Colours::black.withAlpha (0.55f);
    juce::ColourGradient shadow (shade, 0.0f, shadowDrop, shade.withAlpha (0.0f), shadowRadius, shadowDrop, true);
    // Holds the full shade out to 0.7 * 47 = 32.9, which the cap covers, so the fade falls mostly
    // around its rim.
    shadow.addColour (0.7, shade);
    g.setGradientFill (shadow);
    fillDisc (g, { 0.0f, shadowDrop }, shadowRadius);

    fillShadedDisc (g, capRadius, juce::Colour (0xff5d5d64), juce::Colour (0xff202023));
    fillShadedDisc (g, capRadius - rimWidth, juce::Colour (0xff3e3e43), juce::Colour (0xff29292d));
}

void drawKnob (juce::Graphics& g, Area area, int frame)
{
    // Scaling comes before the shift, so the centre stays in real pixels. The small knob gets 112
    // / 128 = 0.875.
    g.addTransform (juce::AffineTransform::scale (area.getWidth() / largeSize).translated (area.getCentre()));

    // Runs from -135 to 135 degrees, clockwise from the top: frame 0 gives -135, frame 55 gives 0
    // and frame 110 gives 135.
    const auto angle = juce::jmap (static_cast<float> (frame), 0.0f, frameCount - 1.0f, -endAngle, endAngle);
    drawCap (g);

    g.setColour (Palette::tick);
    strokeArc (g, {}, ringRadius, -endAngle, endAngle, ringWeight);

    g.setColour (Palette::accent);
    fillDisc (g, Point().getPointOnCircumference (ringRadius, -endAngle), ringWeight / 2);

    // At frame 0 the arc would have no length; the dot above still marks the start.
    if (frame > 0)
        strokeArc (g, {}, ringRadius, -endAngle, angle, ringWeight);

    juce::Path pointer;
    pointer.startNewSubPath (Point().getPointOnCircumference (pointerStart, angle));
    pointer.lineTo (Point().getPointOnCircumference (pointerEnd, angle));
    g.setColour (Palette::light);
    strokeRounded (g, pointer, pointerWeight);
}
} // namespace

void addKnobs (Entries& entries)
{
    const auto large = renderStrip ({ largeSize, largeSize }, frameCount, drawKnob);

    for (const auto* name : { "KnobModuleRow1.png", "KnobModuleRow2.png", "KnobModuleRow3.png" })
        entries[name] = large;

    entries["KnobModuleRow4.png"] = renderStrip ({ smallSize, smallSize }, frameCount, drawKnob);
}
} // namespace Resources
