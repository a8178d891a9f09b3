/*
 * Draws the larger pictures: one still for each entry of capturePictures, and two animations laid
 * out as strips. The stills are layered from path strings by a single function, so a new one needs
 * just a table entry. For the strips, renderStrip passes the frame number to the drawing function,
 * which works out that frame from the number alone and keeps no state between calls.
 */
#include "artwork/Artwork.h"
#include "artwork/Drawing.h"

namespace Resources
{
namespace
{
constexpr int spinnerFrames = 24;
constexpr int typingDots = 3;

/** A line drawing in the lower half of a capture button, which is 162 units square and has its text above. */
struct CapturePicture
{
    const char* name;
    const char* body;
    const char* details;
    const char* signal;
};

constexpr CapturePicture capturePictures[] = {
    { "Full Signal Chain Icon 2.0.png", "M24 88H54V136H24Z M66 88H96V136H66Z M108 88H138V136H108Z",
      "M15 112H24 M54 112H66 M96 112H108 M138 112H147 M32 127H46 M74 127H88 M116 127H130",
      "M30 112C36 112 35 99 39 99C43 99 42 112 48 112 M73 114L81 103L89 100 "
      "M116 103V110 M120.7 98V115 M125.3 101V112 M130 104.5V108.5" },
    { "Compressor Icon 2.0.png", "M45 68H117V136H45Z", "M81 101L106 77 M81 129V126 M81 120V117 M81 111V108",
      "M54 127L75 106.5C80 101.5 84 100 90 98.7L108 95" },
    { "Individual model Icon 2.0.png", "M61 124V88A20 20 0 0 1 101 88V124Z M81 68V63",
      "M69 124V137 M77 124V137 M85 124V137 M93 124V137 M38 102H52 M110 102H124",
      "M69 100C72 84 78 84 81 100C84 116 90 116 93 100" },
};

void drawCapturePicture (juce::Graphics& g, Area area, const CapturePicture& picture)
{
    constexpr float buttonSize = 162.0f;
    constexpr float weight = 2.2f;
    constexpr float cornerRadius = 5.0f;

    // The scale has to come first, as the path data is in button units: a 324 pixel picture gives
    // 324 / 162 = 2, so a weight of 2.2 becomes 4.4 pixels.
    g.addTransform (juce::AffineTransform::scale (area.getWidth() / buttonSize));
    const auto body = parsePath (picture.body).createPathWithRoundedCorners (cornerRadius);

    g.setColour (Palette::window);
    g.fillPath (body);
    // The details go under the body's outline, which hides the ends where they meet it; the signal
    // comes last so that nothing crosses it.
    g.setColour (Palette::dim);
    strokeRounded (g, parsePath (picture.details), weight);
    g.setColour (Palette::icon);
    strokeRounded (g, body, weight);
    g.setColour (Palette::accent);
    strokeRounded (g, parsePath (picture.signal), weight);
}

void drawSpinner (juce::Graphics& g, Area area, int frame)
{
    constexpr auto turn = juce::MathConstants<float>::twoPi;
    constexpr float radius = 42.0f;
    constexpr float weight = 7.0f;
    // Each frame turns by 360 / 24 = 15 degrees. The last one stands at 345, so the step back to
    // frame 0 is as large as the others.
    const auto start = turn * static_cast<float> (frame) / spinnerFrames;

    g.setColour (Palette::tick);
    strokeArc (g, area.getCentre(), radius, 0.0f, turn, weight);
    g.setColour (Palette::accent);
    strokeArc (g, area.getCentre(), radius, start, start + 0.3f * turn, weight);
}

void drawTypingDots (juce::Graphics& g, Area area, int frame)
{
    constexpr float spacing = 30.0f;
    constexpr float lift = 6.0f;

    for (int dot = 0; dot < typingDots; ++dot)
    {
        const auto isLit = dot == frame;
        g.setColour (isLit ? Palette::accent : Palette::dim);
        // Subtracting 1 centres a row of exactly three, at -30, 0 and 30, so this must change
        // along with typingDots. The lit dot moves up because y grows downwards.
        fillDisc (g, area.getCentre().translated (spacing * static_cast<float> (dot - 1), isLit ? -lift : 0.0f), 8.0f);
    }
}
} // namespace

void addIllustrations (Entries& entries)
{
    for (const auto& picture : capturePictures)
        entries[picture.name] =
            renderPicture ({ 324, 324 }, [&picture] (auto& g, Area area) { drawCapturePicture (g, area, picture); });

    entries["AnimationLoading.png"] = renderStrip ({ 96, 96 }, spinnerFrames, drawSpinner);
    entries["Assistant_Responding_Filmstrip.png"] = renderStrip ({ 120, 80 }, typingDots, drawTypingDots);
}
} // namespace Resources
