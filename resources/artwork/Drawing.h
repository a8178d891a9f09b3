#pragma once

#include "artwork/Glyphs.h"
#include "artwork/Palette.h"

#include <functional>

namespace Resources
{
using Area = juce::Rectangle<float>;
using Point = juce::Point<float>;

struct FrameSize
{
    int width = 0, height = 0;
};

/** A PNG of frames stacked from the top. The painter gets each frame's own area and its index. */
juce::MemoryBlock renderStrip (FrameSize size, int frames,
                               const std::function<void (juce::Graphics&, Area, int)>& paint);

/** A PNG of one frame. */
juce::MemoryBlock renderPicture (FrameSize size, const std::function<void (juce::Graphics&, Area)>& paint);

Area centredArea (Point centre, float width, float height);

void fillDisc (juce::Graphics& g, Point centre, float radius);

/** Strokes with round ends and joints, as every line of the artwork has them. */
void strokeRounded (juce::Graphics& g, const juce::Path& path, float weight);

/** Angles are in radians, clockwise from the top. */
void strokeArc (juce::Graphics& g, Point centre, float radius, float fromAngle, float toAngle, float weight);

juce::Path parsePath (const char* svgPathData);

/** Draws a glyph whose grid is size wide. */
void drawGlyph (juce::Graphics& g, const Glyph& glyph, Point centre, float size, juce::Colour colour);

/** A rounded surface with a line of one unit just inside its edge. */
void drawPlate (juce::Graphics& g, Area area, float cornerRadius, juce::Colour fill, juce::Colour edge);

/** The vertical slot in which a meter or a fader runs. */
void drawGroove (juce::Graphics& g, float x, float top, float bottom, float width);

/** Sets captions as outlines, so that no system's hinting changes them. */
class Lettering
{
public:
    /** Throws when the file holds no font. */
    explicit Lettering (const juce::File& fontFile);

    struct Style
    {
        float capitalHeight;
        float tracking;
        juce::Colour colour;
    };

    void drawCentred (juce::Graphics& g, const juce::String& text, Point centre, const Style& style) const;
    void drawFromLeft (juce::Graphics& g, const juce::String& text, Point leftCentre, const Style& style) const;

private:
    /** The text with its baseline at y = 0, at an arbitrary size. */
    juce::Path outline (const juce::String& text, float tracking) const;

    /** The text at the style's size, starting at x = 0 with its capitals centred on y = 0. */
    juce::Path shape (const juce::String& text, const Style& style) const;

    juce::Typeface::Ptr typeface;
};
} // namespace Resources
