/*
 * Draws the backdrop of each module panel from a table of ModuleFace entries, so that panels
 * differ in data and not in code. drawModule scales the panel's design coordinates up to the
 * picture, paints the card, and then adds the screen, meters, fields and dividers that the face
 * lists. The card must come first because it fills the whole picture. addModuleBackgrounds renders
 * a face once and files the same bytes under each of its names.
 */
#include "artwork/Artwork.h"
#include "artwork/Drawing.h"

namespace Resources
{
namespace
{
constexpr FrameSize pictureSize { 488, 884 };

// Everything below is in a panel's design coordinates. Panels paint their own titles and captions.
const Area panelArea { 229.0f, 415.0f };
const Area screenArea { 12.0f, 63.0f, 208.0f, 82.0f };
constexpr float cornerRadius = 6.0f;
constexpr float titleBarBottom = 50.0f;
constexpr float margin = 12.0f;

/** The grooves of a left and a right meter, with a scale from the top down. Empty marks are ticks alone. */
struct MeterPair
{
    float x, top, bottom;
    std::vector<const char*> marks;
    // Distance from the pair's centre to the middle of the labels; a negative value puts them on
    // the left.
    float markOffset = 23.0f;
};

struct Divider
{
    float y;
    // Dividers end at the right margin whatever their left end is, so a larger value shortens the
    // line.
    float left = margin;
};

// The table below uses designated initialisers, which C++ accepts only in the order of
// declaration, so moving a member here means reordering the entries too. Members left out keep
// their defaults and draw nothing.
struct ModuleFace
{
    std::vector<const char*> names;
    // Opaque ARGB; drawModule turns it into a juce::Colour, and drawCard mixes it into the title
    // bar.
    juce::uint32 accent;
    bool hasScreen = false;
    std::vector<MeterPair> meters;
    std::vector<Area> choiceFields;
    std::vector<Divider> dividers;
};

// Takes the centre, not a corner: choiceField (115, 369, 62) covers x 84 to 146 and y 360 to 378.
Area choiceField (float x, float y, float width)
{
    return centredArea ({ x, y }, width, 18.0f);
}

std::vector<ModuleFace> moduleFaces()
{
    const std::vector<const char*> thirtyDb { "0", "-5", "-10", "-15", "-20", "-25", "-30" };
    // Refers to the local thirtyDb, so it must not leave this function; the MeterPair it returns
    // has its own copy of the marks.
    const auto tallMeters = [&thirtyDb] (float x) { return MeterPair { x, 81.5f, 288.5f, thirtyDb }; };
    const MeterPair centreMeters { 114.0f, 101.5f, 288.5f, thirtyDb };
    // Nine marks put "0" at index 4, halfway down at y 194.5, so boost and cut get equal room.
    const MeterPair boostAndCutMeters { 114.0f, 101.0f, 288.0f, { "+20", "", "+10", "", "0", "", "-10", "", "-20" } };

    return {
        { .names = { "ModuleEqDark.png" },
          .accent = 0xff5aa7cc,
          .choiceFields = { choiceField (96.0f, 108.0f, 34.0f), choiceField (132.0f, 108.0f, 34.0f) },
          .dividers = { { 155.0f, 26.0f }, { 241.0f, 26.0f }, { 328.0f, 26.0f } } },
        // The built-in model's panel lays a patch of one picture over the other, so they must match.
        { .names = { "ModuleColorDark.png", "ModuleColorTracer.png" },
          .accent = 0xffe8894a,
          .choiceFields = { choiceField (115.0f, 369.0f, 62.0f) },
          .dividers = { { 153.0f }, { 324.0f } } },
        { .names = { "ModuleCompressorDark.png" },
          .accent = 0xffd9b35c,
          .meters = { { 114.0f, 101.5f, 288.5f, thirtyDb, -23.0f } }, // a line to the release modes runs on the right
          .choiceFields = { choiceField (115.0f, 85.0f, 56.0f), choiceField (114.0f, 309.0f, 46.0f) } },
        { .names = { "ModuleTransientDark.png" },
          .accent = 0xffa3bd6a,
          .meters = { boostAndCutMeters },
          .choiceFields = { choiceField (114.0f, 375.0f, 62.0f) },
          .dividers = { { 338.0f } } },
        { .names = { "ModuleDeesserDark.png" },
          .accent = 0xff62b8b0,
          .meters = { centreMeters },
          .choiceFields = { choiceField (114.0f, 330.0f, 62.0f), choiceField (114.0f, 375.0f, 62.0f) } },
        { .names = { "ModuleGateDark.png" }, .accent = 0xff6db58a, .meters = { tallMeters (114.0f) } },
        { .names = { "ModuleLimiterDark.png" },
          .accent = 0xffdb6a58,
          .meters = { tallMeters (35.0f), tallMeters (114.0f), tallMeters (193.0f) } },
        { .names = { "ModuleClipperDark.png" },
          .accent = 0xffd4698a,
          .meters = { tallMeters (35.0f), tallMeters (193.0f) } },
        { .names = { "ModuleDelayDark.png" }, .accent = 0xff7590d9, .hasScreen = true },
        // The cassette panel uses this picture too.
        { .names = { "ModuleReverbDark.png" }, .accent = 0xff9c84d4, .hasScreen = true },
        { .names = { "ModuleLoFiDark.png" },
          .accent = 0xffc27fc0,
          .hasScreen = true,
          .choiceFields = { choiceField (114.0f, 366.0f, 66.0f) } },
    };
}

void drawCard (juce::Graphics& g, juce::Colour accent)
{
    // A panel may be opaque, so the corners are painted in the colour of the rack behind it.
    g.fillAll (Palette::rack);

    // Inset by 1.5 at the sides and 1 at top and bottom, which leaves a thin line of rack colour
    // around the card.
    const auto card = panelArea.reduced (1.5f, 1.0f);
    drawPlate (g, card, cornerRadius, Palette::panel, Palette::hairline);

    // Restores the clip when the function ends; otherwise everything drawn after the card would
    // stay clipped to its outline.
    const juce::Graphics::ScopedSaveState state (g);
    juce::Path outline;
    outline.addRoundedRectangle (card, cornerRadius);
    // The title bar is filled as plain rectangles, so the clip is what gives it the card's rounded
    // upper corners.
    g.reduceClipRegion (outline);

    auto titleBar = card.withBottom (titleBarBottom);
    g.setGradientFill (
        juce::ColourGradient::vertical (Palette::raised.interpolatedWith (accent, 0.1f), Palette::raised, titleBar));
    g.fillRect (titleBar);
    g.setColour (accent.withAlpha (0.85f));
    // removeFromTop also shortens titleBar itself, so the gradient, which needs the full height,
    // has to be painted before this.
    g.fillRect (titleBar.removeFromTop (2.0f));
    g.setColour (Palette::chrome);
    g.fillRect (titleBar.removeFromBottom (1.0f));
}

void drawMeterPair (juce::Graphics& g, const Lettering& lettering, const MeterPair& pair)
{
    constexpr float channelOffset = 5.0f;
    constexpr float tickOffset = 12.0f;
    const Lettering::Style markStyle { 6.0f, 0.0f, Palette::dim };

    for (const auto side : { -1.0f, 1.0f })
        drawGroove (g, pair.x + side * channelOffset, pair.top, pair.bottom, 6.0f);

    for (size_t index = 0; index < pair.marks.size(); ++index)
    {
        // Spreads the marks evenly, with the first at the top and the last at the bottom: of seven
        // marks from 81.5 to 288.5, index 3 has depth 0.5 and y 185. A list that isn't empty needs
        // at least two marks, as one would divide zero by zero.
        const auto depth = static_cast<float> (index) / static_cast<float> (pair.marks.size() - 1);
        const auto y = juce::jmap (depth, pair.top, pair.bottom);

        g.setColour (Palette::tick);

        for (const auto side : { -1.0f, 1.0f })
            g.fillRect (centredArea ({ pair.x + side * tickOffset, y }, 3.5f, 1.0f));

        lettering.drawCentred (g, pair.marks[index], { pair.x + pair.markOffset, y }, markStyle);
    }
}

void drawModule (juce::Graphics& g, Area picture, const Lettering& lettering, const ModuleFace& face)
{
    // The two factors differ slightly, 488 / 229 = 2.1310 and 884 / 415 = 2.1301, so that the
    // panel fills the picture exactly in both directions.
    g.addTransform (juce::AffineTransform::scale (picture.getWidth() / panelArea.getWidth(),
                                                  picture.getHeight() / panelArea.getHeight()));
    drawCard (g, juce::Colour (face.accent));

    // The plate is one unit larger than the screen on every side, so its edge lies around the
    // screen area and not within it.
    if (face.hasScreen)
        drawPlate (g, screenArea.expanded (1.0f), 5.0f, Palette::well, Palette::hairline);

    for (const auto& pair : face.meters)
        drawMeterPair (g, lettering, pair);

    for (const auto& field : face.choiceFields)
        drawPlate (g, field, 4.0f, Palette::rack, Palette::hairline);

    g.setColour (Palette::hairline);

    // Lines run to x 229 - 12 = 217, so a left end of 26 gives a width of 191. Half a unit is
    // taken off y to centre the line on it.
    for (const auto& [y, left] : face.dividers)
        g.fillRect (left, y - 0.5f, panelArea.getRight() - margin - left, 1.0f);
}
} // namespace

void addModuleBackgrounds (Entries& entries, const Lettering& lettering)
{
    for (const auto& face : moduleFaces())
    {
        const auto png =
            renderPicture (pictureSize, [&] (auto& g, Area area) { drawModule (g, area, lettering, face); });

        for (const auto* name : face.names)
            entries[name] = png;
    }
}
} // namespace Resources
