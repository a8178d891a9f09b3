/*
 * Holds the drawing tools that the artwork shares: rendering to PNG, discs, strokes, glyphs,
 * plates and captions. renderStrip owns the image and calls a painter once per frame;
 * renderPicture is the same with one frame. Glyphs and arcs both end in strokeRounded, which turns
 * lines into filled outlines. Lettering keeps the typeface and builds captions in two steps:
 * outline gives the raw contours, and shape scales and places them for the two draw methods.
 */
#include "artwork/Drawing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace Resources
{
juce::MemoryBlock renderStrip (FrameSize size, int frames,
                               const std::function<void (juce::Graphics&, Area, int)>& paint)
{
    const juce::Rectangle<int> frameBounds (size.width, size.height);
    // The image starts out cleared, so whatever a painter leaves untouched stays transparent. The
    // software type keeps the drawing off the platform's own graphics.
    juce::Image image (juce::Image::ARGB, size.width, size.height * frames, true, juce::SoftwareImageType());

    for (int frame = 0; frame < frames; ++frame)
    {
        // A new context for each frame drops the origin, clip and transforms of the one before,
        // such as the scale that drawPopup adds.
        juce::Graphics g (image);
        g.setOrigin (0, frame * size.height);
        // The clip counts from the shifted origin: frame 1 of a 100 by 100 strip can only touch
        // rows 100 to 199, so no painter spills into its neighbour.
        g.reduceClipRegion (frameBounds);
        paint (g, frameBounds.toFloat(), frame);
    }

    juce::MemoryOutputStream stream;

    if (! juce::PNGImageFormat().writeImageToStream (image, stream))
        throw std::runtime_error ("Cannot encode a picture");

    return stream.getMemoryBlock();
}

juce::MemoryBlock renderPicture (FrameSize size, const std::function<void (juce::Graphics&, Area)>& paint)
{
    return renderStrip (size, 1, [&paint] (juce::Graphics& g, Area area, int) { paint (g, area); });
}

Area centredArea (Point centre, float width, float height)
{
    return Area (width, height).withCentre (centre);
}

void fillDisc (juce::Graphics& g, Point centre, float radius)
{
    // An arc has many more corners than a flattened ellipse, which shows at these sizes.
    juce::Path disc;
    disc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
    disc.closeSubPath();
    g.fillPath (disc);
}

void strokeRounded (juce::Graphics& g, const juce::Path& path, float weight)
{
    constexpr float accuracy = 16.0f;

    juce::Path outline;
    // The extra accuracy splits curves as finely as if the outline were to be enlarged 16 times.
    juce::PathStrokeType (weight, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (outline, path, {}, accuracy);
    g.fillPath (outline);
}

void strokeArc (juce::Graphics& g, Point centre, float radius, float fromAngle, float toAngle, float weight)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    strokeRounded (g, arc, weight);
}

juce::Path parsePath (const char* svgPathData)
{
    return juce::Drawable::parseSVGPath (svgPathData);
}

void drawGlyph (juce::Graphics& g, const Glyph& glyph, Point centre, float size, juce::Colour colour)
{
    const auto scale = size / Glyph::grid;
    // Scaling comes first, then the shift that brings the grid's middle to the centre: size 38
    // around (24, 12) puts the grid's corner at (5, -7).
    const auto placement = juce::AffineTransform::scale (scale).translated (centre - Point (size, size) / 2.0f);

    auto lines = parsePath (glyph.lines);
    // The lines are scaled before they are stroked, so the weight has to be scaled separately
    // below.
    lines.applyTransform (placement);

    g.setColour (colour);
    g.fillPath (parsePath (glyph.shapes), placement);
    strokeRounded (g, lines, Glyph::strokeWeight * scale);
}

void drawPlate (juce::Graphics& g, Area area, float cornerRadius, juce::Colour fill, juce::Colour edge)
{
    g.setColour (edge);
    g.fillRoundedRectangle (area, cornerRadius);
    g.setColour (fill);
    g.fillRoundedRectangle (area.reduced (1.0f), cornerRadius - 1.0f);
}

void drawGroove (juce::Graphics& g, float x, float top, float bottom, float width)
{
    g.setColour (Palette::well);
    // The slot reaches 1.5 units beyond both top and bottom.
    g.fillRoundedRectangle (Area (x - width / 2, top, width, bottom - top).expanded (0.0f, 1.5f), 2.0f);
}

Lettering::Lettering (const juce::File& fontFile)
{
    juce::MemoryBlock bytes;

    if (fontFile.loadFileAsData (bytes))
        typeface = juce::Typeface::createSystemTypefaceFor (bytes.getData(), bytes.getSize());

    // The null test must come first, as outline needs the typeface. An empty "H" is refused
    // because shape divides by its height.
    if (typeface == nullptr || outline ("H", 0.0f).isEmpty())
        throw std::runtime_error ("Cannot read the font " + fontFile.getFullPathName().toStdString());
}

void Lettering::drawCentred (juce::Graphics& g, const juce::String& text, Point centre, const Style& style) const
{
    // Centres on the drawn contours: a caption 40 wide starts 20 to the left of the centre.
    drawFromLeft (g, text, centre.translated (-shape (text, style).getBounds().getCentreX(), 0.0f), style);
}

void Lettering::drawFromLeft (juce::Graphics& g, const juce::String& text, Point leftCentre, const Style& style) const
{
    g.setColour (style.colour);
    g.fillPath (shape (text, style), juce::AffineTransform::translation (leftCentre));
}

juce::Path Lettering::outline (const juce::String& text, float tracking) const
{
    constexpr float height = 100.0f;

#if JUCE_MAJOR_VERSION >= 8
    const juce::Font font { juce::FontOptions (typeface) };
#else
    const juce::Font font (typeface);
#endif

    juce::GlyphArrangement glyphs;
    // Tracking is a proportion of the font height, so it scales along with the text.
    glyphs.addLineOfText (font.withHeight (height).withExtraKerningFactor (tracking), text, 0.0f, 0.0f);

    juce::Path path;
    glyphs.createPath (path);
    return path;
}

juce::Path Lettering::shape (const juce::String& text, const Style& style) const
{
    // The scale comes from "H" and not from the text itself, so captions without capitals match
    // the others. If "H" measures 70 here, a capital height of 14 gives 0.2.
    const auto scale = style.capitalHeight / outline ("H", 0.0f).getBounds().getHeight();

    auto path = outline (text, style.tracking);
    // The left edge moves to 0 before scaling, so scaling keeps it there. Capitals of 14 then
    // stand from -14 to 0, and the last shift of 7 centres them.
    path.applyTransform (juce::AffineTransform::translation (-path.getBounds().getX(), 0.0f)
                             .scaled (scale)
                             .translated (0.0f, style.capitalHeight / 2));
    return path;
}
} // namespace Resources
