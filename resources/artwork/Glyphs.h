/*
 * Holds the icons as compile-time constants, each made of path strings that are turned into
 * pictures elsewhere, so a change to one string alters every picture drawn from it. Lines and
 * shapes are kept apart because they are painted differently: writeSvg, for one, strokes the lines
 * with round ends and fills the shapes. Coordinates run right and down from the grid's top left
 * corner. A Glyph holds only pointers to string literals, so copies are cheap and own nothing.
 */
#pragma once

namespace Resources
{
/** An icon as SVG path data on a square grid: the lines to stroke and the shapes to fill. */
struct Glyph
{
    // Side of the square that the path coordinates refer to. writeSvg derives its viewBox from it,
    // so a new value would need the paths redrawn.
    static constexpr float grid = 24.0f;
    // In grid units: a line reaches 0.95 to either side of its path, so points need that much room
    // at the edge.
    static constexpr float strokeWeight = 1.9f;

    const char* lines = "";
    // Must not be null, as writeSvg reads the first character to decide whether there is anything
    // to fill.
    const char* shapes = "";

    /** The same icon with the inside of its lines filled. */
    constexpr Glyph solid() const { return { lines, lines }; }
};
} // namespace Resources

namespace Resources::Glyphs
{
inline constexpr Glyph monogram { "M2.5 6V18 M10.5 6L5.2 12L10.5 18 M13.5 6L22 18 M22 6L13.5 18" };

// Controls
inline constexpr Glyph power { "M12 3V11.5 M7 6.4A8.2 8.2 0 1 0 17 6.4" };
inline constexpr Glyph cross { "M5.5 5.5L18.5 18.5 M18.5 5.5L5.5 18.5" };
inline constexpr Glyph plus { "M12 4V20 M4 12H20" };
inline constexpr Glyph check { "M4.5 12.5L9.5 17.5L19.5 6.5" };
inline constexpr Glyph unlocked { "M5 11H19V21H5Z M8 11V7A4 4 0 0 1 15.7 5.5" };
// Has the same body as unlocked, so the lock keeps its place when one replaces the other. The body
// is repeated as a shape to fill it, and the shackle comes down on both sides.
inline constexpr Glyph locked { "M5 11H19V21H5Z M8 11V7.5A4 4 0 0 1 16 7.5V11", "M5 11H19V21H5Z" };
// The cups stand in both strings, to be outlined and filled. The band is a line only, as a fill
// would close its arc into a solid dome.
inline constexpr Glyph headphones { "M4 15V12A8 8 0 0 1 20 12V15 M4 14H7.5V20H4Z M16.5 14H20V20H16.5Z",
                                    "M4 14H7.5V20H4Z M16.5 14H20V20H16.5Z" };
inline constexpr Glyph linked { "M9.5 7.5H6.5A4.5 4.5 0 0 0 6.5 16.5H9.5 M14.5 7.5H17.5A4.5 4.5 0 0 1 17.5 16.5H14.5 "
                                "M8 12H16" };
inline constexpr Glyph unlinked { "M9 7.5H6.5A4.5 4.5 0 0 0 6.5 16.5H9 M15 7.5H17.5A4.5 4.5 0 0 1 17.5 16.5H15" };
// Two half circles make the ring, here and in other icons, because SVG draws nothing for an arc
// that ends where it began.
inline constexpr Glyph phase { "M5 12A7 7 0 0 1 19 12A7 7 0 0 1 5 12Z M4 20L20 4" };
inline constexpr Glyph chevronUp { "M5 15.5L12 8.5L19 15.5" };
inline constexpr Glyph chevronDown { "M5 8.5L12 15.5L19 8.5" };
inline constexpr Glyph chevronLeft { "M15 5L8 12L15 19" };
// The triangle is given as a shape, so it is filled, not stroked. stepDown mirrors it with 24 - y:
// the tip at 7.5 moves to 16.5.
inline constexpr Glyph stepUp { "", "M5 16L12 7.5L19 16Z" };
inline constexpr Glyph stepDown { "", "M5 8L12 16.5L19 8Z" };
inline constexpr Glyph arrowUp { "M12 19V5 M6 11L12 5L18 11" };

// Header
inline constexpr Glyph undo { "M8.5 4L4 8.5L8.5 13 M4 8.5H14.5A5.5 5.5 0 0 1 14.5 19.5H9" };
// The mirror image of undo: x becomes 24 - x, so 8.5 turns into 15.5, and the arc's sweep flag
// flips from 1 to 0. Change both together.
inline constexpr Glyph redo { "M15.5 4L20 8.5L15.5 13 M20 8.5H9.5A5.5 5.5 0 0 0 9.5 19.5H15" };
inline constexpr Glyph save { "M4 4H16.5L20 7.5V20H4Z M8 4V8.5H14V4 M8 20V13.5H16V20" };
inline constexpr Glyph sliders { "M3.5 7H12.5 M18 7H20.5 M3.5 17H6 M11.5 17H20.5 "
                                 "M12.5 7A2.7 2.7 0 0 1 17.9 7A2.7 2.7 0 0 1 12.5 7Z "
                                 "M6.1 17A2.7 2.7 0 0 1 11.5 17A2.7 2.7 0 0 1 6.1 17Z" };

// Sidebar
inline constexpr Glyph compass { "M3 12A9 9 0 0 1 21 12A9 9 0 0 1 3 12Z", "M16.8 7.2L14 14L7.2 16.8L10 10Z" };
inline constexpr Glyph library { "M4.5 4V20 M9.5 7V20 M14 5.5L19.5 20" };
inline constexpr Glyph heart { "M12 20.3C7 16.8 3 13.3 3 9C3 6.2 5.1 4.2 7.7 4.2C9.6 4.2 11.1 5.3 12 6.9"
                               "C12.9 5.3 14.4 4.2 16.3 4.2C18.9 4.2 21 6.2 21 9C21 13.3 17 16.8 12 20.3Z" };
inline constexpr Glyph capture { "M3 7.5V3.5H7 M17 3.5H21V7.5 M21 16.5V20.5H17 M7 20.5H3V16.5 "
                                 "M8 10.5V13.5 M12 7.5V16.5 M16 9.5V14.5" };
inline constexpr Glyph chat { "M3.5 4.5H20.5V16.5H11.5L7 20.5V16.5H3.5Z M8 8.7H16 M8 12.3H13" };
inline constexpr Glyph person { "M8 7.5A4 4 0 0 1 16 7.5A4 4 0 0 1 8 7.5Z "
                                "M4.5 20.5C4.5 17 7.5 15 12 15C16.5 15 19.5 17 19.5 20.5" };
inline constexpr Glyph update { "M3 12A9 9 0 0 1 21 12A9 9 0 0 1 3 12Z M12 7.5V16 M8.3 12.5L12 16.2L15.7 12.5" };

// Browsers
inline constexpr Glyph search { "M3.5 10.5A7 7 0 0 1 17.5 10.5A7 7 0 0 1 3.5 10.5Z M15.7 15.7L20.7 20.7" };
inline constexpr Glyph filter { "M3.5 4.5H20.5L14 12.5V18L10 20.5V12.5Z" };
// The arc flags 1 1 choose the long way round, clockwise: from 4.3 8.8 over the top and back along
// the bottom to 4 14.5. The gap is left beside the arrow's corner.
inline constexpr Glyph reset { "M4 3.5V9H9.5 M4.3 8.8A8.4 8.4 0 1 1 4 14.5" };
inline constexpr Glyph dice { "M3.5 3.5H20.5V20.5H3.5Z", "M6.4 8A1.6 1.6 0 0 1 9.6 8A1.6 1.6 0 0 1 6.4 8Z "
                                                         "M10.4 12A1.6 1.6 0 0 1 13.6 12A1.6 1.6 0 0 1 10.4 12Z "
                                                         "M14.4 16A1.6 1.6 0 0 1 17.6 16A1.6 1.6 0 0 1 14.4 16Z" };
inline constexpr Glyph folder { "M3 5H9.5L12 8H21V19.5H3Z" };
inline constexpr Glyph openFolder { "M3 19.5V5H9.5L12 8H19V11.5 M3 19.5L6.5 11.5H22L18.5 19.5Z" };
inline constexpr Glyph addFolder { "M3 5H9.5L12 8H21V19.5H3Z M12 11.3V16.3 M9.5 13.8H14.5" };
inline constexpr Glyph file { "M5 3H14L19 8V21H5Z M9 12H15 M9 16.3H15" };
inline constexpr Glyph addFile { "M5 3H14L19 8V21H5Z M12 10.5V16.5 M9 13.5H15" };

// Signs
inline constexpr Glyph info { "M3 12A9 9 0 0 1 21 12A9 9 0 0 1 3 12Z M12 11.3V16.5",
                              "M10.7 7.8A1.3 1.3 0 0 1 13.3 7.8A1.3 1.3 0 0 1 10.7 7.8Z" };
inline constexpr Glyph approved { "M3 12A9 9 0 0 1 21 12A9 9 0 0 1 3 12Z M7.8 12.3L10.8 15.3L16.2 9" };
inline constexpr Glyph cancel { "M3 12A9 9 0 0 1 21 12A9 9 0 0 1 3 12Z M8.7 8.7L15.3 15.3 M15.3 8.7L8.7 15.3" };
inline constexpr Glyph caution { "M12 3.5L21.3 20H2.7Z M12 9.7V13.7",
                                 "M10.8 16.8A1.2 1.2 0 0 1 13.2 16.8A1.2 1.2 0 0 1 10.8 16.8Z" };

// Exchange
inline constexpr Glyph bookmark { "M6 3.5H18V20.5L12 16L6 20.5Z" };
inline constexpr Glyph download { "M12 3.5V15 M7 10.3L12 15.3L17 10.3 M4.5 20H19.5" };
inline constexpr Glyph trash { "M4 6.5H20 M9 6.5V3.5H15V6.5 M6 6.5L7 20.5H17L18 6.5 M10.3 10.5V16.5 M13.7 10.5V16.5" };
inline constexpr Glyph follow { "M6 8A3.6 3.6 0 0 1 13.2 8A3.6 3.6 0 0 1 6 8Z "
                                "M3 20C3 16.8 5.6 15 9.6 15C13.6 15 16.2 16.8 16.2 20 M19 7.5V13.5 M16 10.5H22" };
// The head and shoulders are the same as in follow, so only the sign beside them changes when a
// button swaps the two.
inline constexpr Glyph following { "M6 8A3.6 3.6 0 0 1 13.2 8A3.6 3.6 0 0 1 6 8Z "
                                   "M3 20C3 16.8 5.6 15 9.6 15C13.6 15 16.2 16.8 16.2 20 M16 10.7L18.2 12.9L22 8.3" };
inline constexpr Glyph coin { "M2 12A10 10 0 0 1 22 12A10 10 0 0 1 2 12Z M12 6V7.7 M12 16.3V18 "
                              "M15 9.2C14.4 8.2 13.3 7.8 12 7.8C10.3 7.8 9.1 8.6 9.1 9.9C9.1 12.9 15 11.1 15 14.1"
                              "C15 15.4 13.7 16.2 12 16.2C10.6 16.2 9.5 15.8 8.9 14.8" };
inline constexpr Glyph waveform { "M5 10.5V13.5 M8.5 8V16 M12 5.5V18.5 M15.5 9V15 M19 11V13" };

// Filter shapes
inline constexpr Glyph lowPass { "M2.5 8H12C17 8 18.5 12 20.5 18" };
// lowPass mirrored with 24 - x, as highShelf is lowShelf mirrored with 24 - y; an edit to one of a
// pair belongs in the other too.
inline constexpr Glyph highPass { "M21.5 8H12C7 8 5.5 12 3.5 18" };
inline constexpr Glyph bandPass { "M4 18C6.5 11 8.5 7 12 7C15.5 7 17.5 11 20 18" };
inline constexpr Glyph bandStop { "M2.5 7H6C10 7 11.3 11 12 18C12.7 11 14 7 18 7H21.5" };
inline constexpr Glyph lowShelf { "M2.5 8H7C12.5 8 11.5 16 17 16H21.5" };
inline constexpr Glyph highShelf { "M2.5 16H7C12.5 16 11.5 8 17 8H21.5" };
inline constexpr Glyph peak { "M2.5 17C9.5 17 8.5 7 12 7C15.5 7 14.5 17 21.5 17" };
} // namespace Resources::Glyphs
