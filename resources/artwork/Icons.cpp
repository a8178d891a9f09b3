/*
 * Turns the glyphs into the icon resources, in two formats. Bitmap icons go from their table
 * through renderIcon to renderStrip, which calls back once for each frame to paint that frame's
 * face; the sidebar icons take the same path but get a separate picture for each state. Vector
 * icons go through writeSvg, which builds the SVG as an XML tree and returns its text as bytes.
 * addIcons runs these passes and files the results in entries by name.
 */
#include "artwork/Artwork.h"
#include "artwork/Drawing.h"

namespace Resources
{
namespace
{
using namespace Glyphs;
using Palette::accent, Palette::caption, Palette::dim, Palette::icon, Palette::light, Palette::white;

struct Face
{
    Glyph glyph;
    juce::Colour colour;
};

/** A PNG with one glyph in each frame; a button's frames are off, then on. */
struct BitmapIcon
{
    const char* name;
    FrameSize frame;
    float glyphSize;
    // In strip order, one face for each frame, so the order here decides which state shows which
    // picture.
    std::vector<Face> faces;
};

// For buttons that change colour but not shape: lightsUp (cross, dim) gives a dim cross in frame 0
// and an accent one in frame 1. Where the shape changes too, the faces are written out.
std::vector<Face> lightsUp (Glyph glyph, juce::Colour resting = icon)
{
    return { { glyph, resting }, { glyph, accent } };
}

std::vector<BitmapIcon> bitmapIcons()
{
    return {
        { "ButtonLock.png", { 120, 128 }, 56, { { unlocked, dim }, { locked, accent } } },
        { "ButtonRemove.png", { 120, 128 }, 56, lightsUp (cross, dim) },
        // Its button is inverted, so the linked face comes first.
        { "ButtonLink.png", { 40, 40 }, 36, { { linked, accent }, { unlinked, dim } } },
        { "ButtonPhaseInvert.png", { 48, 48 }, 44, lightsUp (phase, caption) },

        { "ButtonUndo.png", { 60, 60 }, 44, lightsUp (undo) },
        { "ButtonRedo.png", { 60, 60 }, 44, lightsUp (redo) },
        { "ButtonSaveHeader.png", { 60, 60 }, 44, lightsUp (save) },
        { "ButtonSpectrumSettings.png", { 60, 60 }, 44, lightsUp (sliders) },

        { "ButtonEQOnOff.png", { 64, 64 }, 56, lightsUp (power, caption) },
        { "ButtonEQListen.png", { 64, 64 }, 54, lightsUp (headphones, caption) },
        { "ButtonEQClose.png", { 64, 64 }, 54, { { cross, caption }, { cross, icon } } },
        { "IconUpArrow.png", { 40, 40 }, 28, lightsUp (stepUp, dim) },
        { "IconDownArrow.png", { 40, 40 }, 28, lightsUp (stepDown, dim) },
        { "IconEQShape0.png", { 40, 40 }, 32, lightsUp (lowPass) },
        { "IconEQShape1.png", { 40, 40 }, 32, lightsUp (highPass) },
        { "IconEQShape2.png", { 40, 40 }, 32, lightsUp (bandPass) },
        { "IconEQShape3.png", { 40, 40 }, 32, lightsUp (bandStop) },
        { "IconEQShape4.png", { 40, 40 }, 32, lightsUp (lowShelf) },
        { "IconEQShape5.png", { 40, 40 }, 32, lightsUp (highShelf) },
        { "IconEQShape6.png", { 40, 40 }, 32, lightsUp (peak) },

        { "IconFolder.png", { 48, 48 }, 48, { { folder, light } } },
        { "IconFolderOpen.png", { 48, 48 }, 48, { { openFolder, light } } },

        { "LM_Audition_Icon_Filmstrip.png", { 60, 60 }, 36, { { headphones, light }, { headphones, accent } } },
        { "LM_Bookmark_Icon_Filmstrip.png", { 60, 60 }, 36, { { bookmark, light }, { bookmark.solid(), accent } } },
        // The tick stands on the green disc of an item that has been downloaded.
        { "LM_Download_Icon_Filmstrip.png", { 60, 60 }, 36, { { download, light }, { check, Palette::well } } },
        { "LM_Folder_Icon_Filmstrip.png", { 60, 60 }, 36, { { folder, light }, { folder, white } } },
        { "LM_Follow_Icon_Filmstrip.png", { 60, 60 }, 36, { { follow, light }, { following, accent } } },
        { "Trash_Icon.png", { 60, 60 }, 36, { { trash, light }, { trash, white } } },
        { "LM_Browser_Back_Icon.png", { 80, 80 }, 52, { { chevronLeft, light } } },
        { "LM_Monetization_Icon.png", { 64, 64 }, 62, { { coin, white } } },

        { "KX Logo White.png", { 512, 512 }, 300, { { monogram, white } } },
    };
}

struct NamedGlyph
{
    const char* name;
    Glyph glyph;
};

// addIcons makes two entries from each name: "Discover" gives IconSidebarDiscoverOff.png and
// IconSidebarDiscoverOn.png.
constexpr NamedGlyph sidebarIcons[] = {
    { "Discover", compass },  { "Presets", library }, { "Favorites", heart }, { "Tracer", capture },
    { "MixAssistant", chat }, { "Account", person },  { "Update", update },
};

/** These are pure black: views replace that colour with their own. */
constexpr NamedGlyph vectorIcons[] = {
    { "IconBrowserFilter.svg", filter },
    { "IconCancel.svg", cancel },
    { "IconCaution.svg", caution },
    { "IconDice.svg", dice },
    { "IconHeartFilled.svg", heart.solid() },
    { "IconHeartOutline.svg", heart },
    { "IconInfo.svg", info },
    { "IconReset.svg", cross },
    { "IconResetArrow.svg", reset },
    { "IconSearch.svg", search },
    { "PresetsIconAddFile.svg", addFile },
    { "PresetsIconAddFolder.svg", addFolder },
    { "PresetsIconFile.svg", file },
    { "PresetsIconSave.svg", save },
    { "checked.svg", approved },
};

// The number of faces sets the number of frames, so a single face gives a plain picture. The index
// passed to the lambda has to stay below that number, as operator[] does not check it.
juce::MemoryBlock renderIcon (FrameSize frame, float glyphSize, const std::vector<Face>& faces)
{
    return renderStrip (frame, static_cast<int> (faces.size()),
                        [&] (juce::Graphics& g, Area area, int index)
                        {
                            const auto& face = faces[static_cast<size_t> (index)];
                            drawGlyph (g, face.glyph, area.getCentre(), glyphSize, face.colour);
                        });
}

/** A drawable is fitted by the bounds of its shapes, so an unpainted square keeps all icons at one scale. */
juce::MemoryBlock writeSvg (const Glyph& glyph, juce::Colour colour, float margin)
{
    // The false leaves out the alpha, as a hex colour in SVG is written with six digits here:
    // black gives #000000. A translucent colour would come out opaque.
    const auto paint = "#" + colour.toDisplayString (false);
    // The margin counts on both sides and may be negative: -1 gives a side of 22, and 4 a side of
    // 32.
    const juce::String side (Glyph::grid + 2 * margin);
    // Shifting by the margin keeps the grid's centre in the middle of the view: with a margin of
    // -1, the point at 12 moves to 11, half of 22.
    const auto shift = "translate(" + juce::String (margin) + " " + juce::String (margin) + ")";

    juce::XmlElement svg ("svg");
    svg.setAttribute ("xmlns", "http://www.w3.org/2000/svg");
    svg.setAttribute ("viewBox", "0 0 " + side + " " + side);
    svg.setAttribute ("width", side);
    svg.setAttribute ("height", side);

    // SVG fills with black by default, hence the explicit "none" here and for the lines. The new
    // element belongs to svg, so the raw pointer must not be deleted.
    auto* bounds = svg.createNewChildElement ("rect");
    bounds->setAttribute ("width", side);
    bounds->setAttribute ("height", side);
    bounds->setAttribute ("fill", "none");

    // Lines and shapes share one shift, or they would drift apart. The element is returned so that
    // the caller can add stroke attributes.
    const auto addPath = [&] (const char* data, const juce::String& fill)
    {
        auto* path = svg.createNewChildElement ("path");
        path->setAttribute ("d", data);
        path->setAttribute ("transform", shift);
        path->setAttribute ("fill", fill);
        return path;
    };

    // Shapes are added before the lines because SVG paints later elements on top.
    if (*glyph.shapes != '\0')
        addPath (glyph.shapes, paint);

    auto* lines = addPath (glyph.lines, "none");
    lines->setAttribute ("stroke", paint);
    lines->setAttribute ("stroke-width", juce::String (Glyph::strokeWeight));
    lines->setAttribute ("stroke-linecap", "round");
    lines->setAttribute ("stroke-linejoin", "round");

    const auto text = svg.toString();
    // The block copies the bytes, so they outlast the local string; the count does not include the
    // terminating zero.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

void addIcons (Entries& entries)
{
    for (const auto& bitmap : bitmapIcons())
        entries[bitmap.name] = renderIcon (bitmap.frame, bitmap.glyphSize, bitmap.faces);

    constexpr FrameSize sidebarFrame { 70, 70 };
    constexpr float sidebarGlyphSize = 40.0f;

    for (const auto& [name, glyph] : sidebarIcons)
    {
        const auto stem = juce::String ("IconSidebar") + name;
        entries[stem + "Off.png"] = renderIcon (sidebarFrame, sidebarGlyphSize, { { glyph, icon } });
        entries[stem + "On.png"] = renderIcon (sidebarFrame, sidebarGlyphSize, { { glyph, accent } });
    }

    // Trims one unit from each side of the grid. With half the stroke weight added, points have to
    // lie between 1.95 and 22.05, or their lines are cut off at the edge of the view.
    constexpr float tightMargin = -1.0f;
    constexpr float placeholderMargin = 4.0f;

    for (const auto& [name, glyph] : vectorIcons)
        entries[name] = writeSvg (glyph, juce::Colours::black, tightMargin);

    // Unlike the black set above, this icon carries its own palette colour, and its margin of 4
    // leaves it smaller within a square of 32.
    entries["Artist Pack Icon.svg"] = writeSvg (waveform, icon, placeholderMargin);
}
} // namespace Resources
