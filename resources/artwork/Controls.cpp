/*
 * Paints buttons, a fader cap, indicators and popup backgrounds, and stores each as a PNG under
 * its file name in the caller's map. The painters are plain functions that keep no state: they get
 * an area and, for buttons, a frame index that picks the colours or the glyph. addControls hands
 * them to renderStrip or renderPicture, which call them back for each frame. Later fills cover
 * earlier ones, so the order within a painter decides what is seen.
 */
#include "artwork/Artwork.h"
#include "artwork/Drawing.h"

namespace Resources
{
namespace
{
void drawPowerSwitch (juce::Graphics& g, Area area, int frame)
{
    const auto isOn = frame == 1;
    const auto centre = area.getCentre();

    g.setColour (isOn ? Palette::accent : Palette::outline);
    fillDisc (g, centre, 48.0f);

    // When off, the smaller disc covers all but a ring 5 wide; when on, the accent disc stays
    // whole.
    if (! isOn)
    {
        g.setColour (Palette::chrome);
        fillDisc (g, centre, 43.0f);
    }

    // Drawn twice, a little apart in size, so that it holds its weight at a fifth of this size.
    for (const auto size : { 58.0f, 64.0f })
        drawGlyph (g, Glyphs::power, centre.translated (0.0f, -1.0f), size, isOn ? Palette::well : Palette::caption);
}

void drawLampSwitch (juce::Graphics& g, Area area, int frame)
{
    const auto isOn = frame == 1;
    const auto centre = area.getCentre();

    // The discs go from large to small: what remains is a ring 5.5 wide, a dark gap of 7.5 and a
    // lamp of radius 16.
    g.setColour (isOn ? Palette::accent : Palette::dim);
    fillDisc (g, centre, 29.0f);
    g.setColour (Palette::well);
    fillDisc (g, centre, 23.5f);
    g.setColour (isOn ? Palette::accent : Palette::hairline);
    fillDisc (g, centre, 16.0f);
}

/** The face under a selector's label. These pictures are shown at about half their size. */
void drawSelectorFace (juce::Graphics& g, Area face, juce::Colour edge)
{
    constexpr float cornerRadius = 10.0f;
    constexpr float edgeWidth = 2.0f;

    g.setColour (edge);
    g.fillRoundedRectangle (face, cornerRadius);
    g.setColour (Palette::chrome);
    // The inner radius shrinks by the edge's width, so that both corners share a centre and the
    // edge keeps its width round the bend.
    g.fillRoundedRectangle (face.reduced (edgeWidth), cornerRadius - edgeWidth);
}

void drawRoutingButton (juce::Graphics& g, Area area, int frame)
{
    drawSelectorFace (g, area.reduced (0.0f, 4.0f), frame == 1 ? Palette::accent : Palette::tick);
}

/** These selectors rest in their "on" frame, so it is as quiet as the other. */
void drawViewSelector (juce::Graphics& g, Area area, int frame)
{
    drawSelectorFace (g, area.withSizeKeepingCentre (area.getWidth(), 38.0f),
                      frame == 1 ? Palette::outline : Palette::tick);
}

/** Its button is inverted: the upper frame shows while the global controls are open. */
void drawFoldArrow (juce::Graphics& g, Area area, int frame)
{
    const auto isOpen = frame == 0;
    // The glyph's grid is 38 high but the frame only 24, so whatever lies more than 12 from the
    // centre is clipped.
    drawGlyph (g, isOpen ? Glyphs::chevronDown : Glyphs::chevronUp, area.getCentre(), 38.0f, Palette::caption);
}

void drawSendButton (juce::Graphics& g, Area area, int frame)
{
    g.setColour (frame == 1 ? Palette::accent.brighter (0.2f) : Palette::accent);
    // In a frame of 56 the radius is 27, which leaves a unit free for the smoothed rim.
    fillDisc (g, area.getCentre(), area.getWidth() / 2 - 1.0f);
    drawGlyph (g, Glyphs::arrowUp, area.getCentre(), 36.0f, Palette::chrome);
}

/** Only the middle half of this picture's width falls inside the fader. */
void drawFaderCap (juce::Graphics& g, Area area)
{
    // The visible half of a picture 160 wide runs from 40 to 120. The cap spans 55 to 105 and its
    // shadow 47 to 113, so both fit.
    const auto cap = area.withSizeKeepingCentre (50.0f, 76.0f);
    constexpr float cornerRadius = 10.0f;

    g.setColour (juce::Colours::black.withAlpha (0.12f));

    // The four layers overlap, so the shadow builds up to about 40 % next to the cap and fades out
    // 8 units away; the shift makes it fall mostly below.
    for (const auto spread : { 2.0f, 4.0f, 6.0f, 8.0f })
        g.fillRoundedRectangle (cap.expanded (spread).translated (0.0f, 5.0f), cornerRadius + spread);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff686870), juce::Colour (0xff2a2a2d), cap));
    g.fillRoundedRectangle (cap, cornerRadius);
    // The darker face leaves 2.5 units of the first gradient showing as a lit rim.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff45454b), juce::Colour (0xff2e2e32), cap));
    g.fillRoundedRectangle (cap.reduced (2.5f), cornerRadius - 2.5f);

    g.setColour (Palette::panel);

    // The wider gap between -14 and 14 leaves room for the accent bar, which spans -3 to 3.
    for (const auto offset : { -24.0f, -14.0f, 14.0f, 24.0f })
        g.fillRoundedRectangle (cap.withSizeKeepingCentre (26.0f, 2.5f).translated (0.0f, offset), 1.0f);

    g.setColour (Palette::accent);
    g.fillRoundedRectangle (cap.withSizeKeepingCentre (38.0f, 6.0f), 3.0f);
}

void drawClipLamp (juce::Graphics& g, Area area)
{
    // The faint halo has to come first, or it would tint the lamp; its radius of 10 just reaches
    // the edges of the picture.
    g.setColour (Palette::clip.withAlpha (0.3f));
    fillDisc (g, area.getCentre(), 10.0f);
    g.setColour (Palette::clip);
    fillDisc (g, area.getCentre(), 7.0f);
}

void drawPeakMarker (juce::Graphics& g, Area area)
{
    g.setColour (Palette::light);
    g.fillRoundedRectangle (area.withSizeKeepingCentre (12.0f, 4.0f), 1.5f);
}

void drawPopup (juce::Graphics& g, Area area, float cornerRadius, juce::Colour fill)
{
    constexpr float pixelsPerUnit = 2.0f;
    // One unit becomes two pixels, so the plate's edge is 2 pixels wide and a corner radius of 8
    // becomes 16. The area is divided by the same factor so that the plate still fills the
    // picture.
    g.addTransform (juce::AffineTransform::scale (pixelsPerUnit));
    drawPlate (g, area / pixelsPerUnit, cornerRadius, fill, Palette::tick);
}
} // namespace

void addControls (Entries& entries)
{
    // The sizes are those of one frame: this strip of two is 100 by 200 pixels.
    entries["ButtonOnOff.png"] = renderStrip ({ 100, 100 }, 2, drawPowerSwitch);
    entries["ButtonOnOffSmall.png"] = renderStrip ({ 64, 64 }, 2, drawLampSwitch);
    entries["ButtonRouting.png"] = renderStrip ({ 100, 60 }, 2, drawRoutingButton);
    entries["ButtonEQSelect.png"] = renderStrip ({ 94, 94 }, 2, drawViewSelector);
    entries["ButtonArrows.png"] = renderStrip ({ 48, 24 }, 2, drawFoldArrow);
    entries["Assistant_Send_Filmstrip.png"] = renderStrip ({ 56, 56 }, 2, drawSendButton);

    entries["knobFader.png"] = renderPicture ({ 160, 160 }, drawFaderCap);
    entries["IndicatorClipping.png"] = renderPicture ({ 20, 20 }, drawClipLamp);
    entries["IndicatorMeters.png"] = renderPicture ({ 20, 20 }, drawPeakMarker);

    entries["BackgroundEQPopup.png"] =
        renderPicture ({ 350, 170 }, [] (auto& g, Area area) { drawPopup (g, area, 8.0f, Palette::chrome); });
    entries["BackgroundEqShapeMenu.png"] =
        renderPicture ({ 304, 36 }, [] (auto& g, Area area) { drawPopup (g, area, 4.0f, Palette::raised); });
}
} // namespace Resources
