/*
 * Paints the whole editor backdrop once for each entry of layouts and puts the results into
 * entries under the layouts' file names. drawEditor fixes the order: broad surfaces first, then
 * brand, slots and heading on top of them, and last the levels strip, for which it moves the
 * origin. What is drawn after that move uses the strip's own coordinates, what comes before it the
 * editor's. The pictures differ only through LevelsLayout, so everything outside the strip is the
 * same in both.
 */
#include "artwork/Artwork.h"
#include "artwork/Drawing.h"

namespace Resources
{
namespace
{
// The editor's design coordinates, which are this picture's pixels.
constexpr FrameSize editorSize { 1600, 952 };
constexpr float headerHeight = 61.0f;
constexpr float sidebarWidth = 197.0f;
constexpr float rackTop = 520.0f;
constexpr float headerDividers[] = { 508.0f, 1402.0f };
constexpr float moduleListTop = 488.0f;
// The sixth slot starts at 202 + 5 * 230 = 1352 and ends at 1581, inside the 1600 wide editor; a
// seventh would run over the edge.
constexpr int visibleSlots = 6;
constexpr float slotPitch = 230.0f;
const Area analyser { 204.0f, 71.0f, 1154.0f, 438.0f };
const Area firstSlot { 202.0f, 522.0f, 229.0f, 415.0f };
// The strip begins one unit below the 61 high header, and 1366 + levelsWidth comes to 1600, the
// editor's right edge.
constexpr Point levelsOrigin { 1366.0f, 62.0f };

// The levels strip's own coordinates.
constexpr float levelsWidth = 234.0f;
constexpr float scaleX = 117.0f;
constexpr float meterColumns[] = { 53.0f, 64.0f, 172.0f, 182.0f };
constexpr float faderColumns[] = { 28.0f, 208.0f };

// The values that set one levels strip apart from another. Tops and bottoms are y values in the
// strip's coordinates, and rangeDb is spread evenly from meterTop to meterBottom.
struct LevelsLayout
{
    const char* name;
    float meterTop, meterBottom;
    int rangeDb;
    float faderTop, faderBottom;
    bool showsGlobalControls;
};

constexpr LevelsLayout layouts[] = {
    { "Background Dark Mode Long.png", 64.0f, 404.0f, 72, 87.0f, 377.0f, false },
    { "Background Dark Mode Short.png", 62.0f, 310.0f, 48, 88.0f, 284.0f, true },
};

const Lettering::Style headingStyle { 8.0f, 0.1f, Palette::caption };
const Lettering::Style noteStyle { 7.0f, 0.08f, Palette::dim };
const Lettering::Style scaleStyle { 7.5f, 0.02f, Palette::dim };

// Paints from back to front. The sidebar must follow the rack, whose fill runs across the full
// width from y 520 down and would cover the sidebar's lower part.
void drawSurfaces (juce::Graphics& g, Area editor)
{
    g.fillAll (Palette::window);
    g.setColour (Palette::rack);
    g.fillRect (editor.withTop (rackTop));

    g.setColour (Palette::chrome);
    g.fillRect (editor.withHeight (headerHeight));
    g.fillRect (editor.withWidth (sidebarWidth));

    g.setColour (Palette::hairline);
    g.fillRect (editor.withHeight (headerHeight).removeFromBottom (1.0f));
    g.fillRect (editor.withWidth (sidebarWidth).removeFromRight (1.0f));
    g.fillRect (0.0f, moduleListTop, sidebarWidth, 1.0f);
    // Only a one unit frame of this fill stays visible, because the analyser's own area is painted
    // over it below.
    g.fillRect (analyser.expanded (1.0f));

    for (const auto x : headerDividers)
        g.fillRect (x, 14.0f, 1.0f, 33.0f);

    g.setColour (Palette::chrome);
    g.fillRect (analyser);
}

void drawBrand (juce::Graphics& g, const Lettering& lettering)
{
    const auto tile = centredArea ({ 31.0f, 30.0f }, 34.0f, 34.0f);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::accent, Palette::meter, tile));
    g.fillRoundedRectangle (tile, 8.0f);
    drawGlyph (g, Glyphs::monogram, tile.getCentre(), 25.0f, Palette::chrome);

    lettering.drawFromLeft (g, "QUILLON", { 59.0f, 19.5f }, { 7.0f, 0.3f, Palette::caption });
    lettering.drawFromLeft (g, "KORVEX", { 59.0f, 36.5f }, { 15.0f, 0.12f, Palette::light });
}

void drawEmptySlots (juce::Graphics& g)
{
    for (int slot = 0; slot < visibleSlots; ++slot)
    {
        const auto area = firstSlot.translated (slotPitch * static_cast<float> (slot), 0.0f).reduced (4.0f);
        drawPlate (g, area, 6.0f, Palette::rack.brighter (0.008f), Palette::window);
        drawGlyph (g, Glyphs::plus, area.getCentre(), 28.0f, Palette::hairline);
    }
}

void drawReadouts (juce::Graphics& g, const Lettering& lettering)
{
    for (const auto& [text, x] : { std::pair { "INPUT", 58.0f }, std::pair { "OUTPUT", 175.0f } })
    {
        lettering.drawCentred (g, text, { x, 9.0f }, headingStyle);
        drawPlate (g, centredArea ({ x, 37.0f }, 78.0f, 38.0f), 4.0f, Palette::rack, Palette::hairline);
    }

    lettering.drawCentred (g, "PEAK", { scaleX, 27.5f }, noteStyle);
    lettering.drawCentred (g, "RMS", { scaleX, 46.5f }, noteStyle);
}

void drawMeters (juce::Graphics& g, const Lettering& lettering, const LevelsLayout& layout)
{
    constexpr int stepDb = 6;
    constexpr float tickLength = 26.0f;

    for (const auto x : meterColumns)
        drawGroove (g, x, layout.meterTop, layout.meterBottom, 7.0f);

    // The loop stops short of rangeDb, so the bottom end has no mark: a range of 48 gives 0 to
    // -42, eight marks 31 units apart in the short layout.
    for (int db = 0; db < layout.rangeDb; db += stepDb)
    {
        const auto depth = static_cast<float> (db) / static_cast<float> (layout.rangeDb);
        // With a range of 72, the 6 dB mark falls at 64 + 340 / 12 = 92.33; floor makes it 92, so
        // the one unit tick fills a whole pixel row.
        const auto y = std::floor (juce::jmap (depth, layout.meterTop, layout.meterBottom));

        g.setColour (Palette::hairline);
        g.fillRect (74.0f, y, tickLength, 1.0f);
        g.fillRect (135.0f, y, tickLength, 1.0f);
        lettering.drawCentred (g, juce::String (-db), { scaleX, y + 0.5f }, scaleStyle);
    }
}

void drawFaderTracks (juce::Graphics& g, const LevelsLayout& layout)
{
    constexpr int divisions = 8;

    for (const auto x : faderColumns)
    {
        // Both ends are included, which makes nine marks with one in the middle: mark 4, at y 186
        // when the track runs from 88 to 284.
        for (int mark = 0; mark <= divisions; ++mark)
        {
            const auto isUnity = mark == divisions / 2;
            const auto y = juce::jmap (static_cast<float> (mark) / divisions, layout.faderTop, layout.faderBottom);

            g.setColour (isUnity ? Palette::dim : Palette::hairline);
            g.fillRect (centredArea ({ x, std::floor (y) + 0.5f }, isUnity ? 26.0f : 16.0f, 1.0f));
        }

        // Drawn after the marks so that the track lies over their middles, and 8 units longer at
        // both ends than the travel they divide.
        drawGroove (g, x, layout.faderTop - 8.0f, layout.faderBottom + 8.0f, 4.0f);
    }
}

// Has room only in the short layout: the plate covers y 356 to 454, below meters that end at 310,
// while the long layout's meters go down to 404.
void drawGlobalControls (juce::Graphics& g, const Lettering& lettering)
{
    drawPlate (g, { 2.0f, 356.0f, levelsWidth - 8.0f, 98.0f }, 6.0f, Palette::panel, Palette::hairline);

    for (const auto& [text, y] : { std::pair { "MODE", 400.0f }, std::pair { "LINK", 439.0f } })
    {
        lettering.drawCentred (g, text, { 37.0f, y - 17.5f }, noteStyle);
        drawPlate (g, centredArea ({ 37.0f, y }, 54.0f, 18.0f), 4.0f, Palette::rack, Palette::hairline);
    }

    lettering.drawCentred (g, "BALANCE", { 113.0f, 440.0f }, headingStyle);
    lettering.drawCentred (g, "MIX", { 192.0f, 440.0f }, headingStyle);
}

void drawEditor (juce::Graphics& g, Area editor, const Lettering& lettering, const LevelsLayout& layout)
{
    drawSurfaces (g, editor);
    drawBrand (g, lettering);
    drawEmptySlots (g);
    lettering.drawFromLeft (g, "MODULES", { 14.0f, 507.0f }, headingStyle);

    // The move is not undone in this function, so anything placed in editor coordinates has to be
    // drawn before this line.
    g.addTransform (juce::AffineTransform::translation (levelsOrigin));
    drawReadouts (g, lettering);
    drawMeters (g, lettering, layout);
    drawFaderTracks (g, layout);

    if (layout.showsGlobalControls)
        drawGlobalControls (g, lettering);
}
} // namespace

void addEditorBackgrounds (Entries& entries, const Lettering& lettering)
{
    for (const auto& layout : layouts)
        entries[layout.name] =
            renderPicture (editorSize, [&] (auto& g, Area area) { drawEditor (g, area, lettering, layout); });
}
} // namespace Resources
