/*
 * Turns lines of inline markup into attributed text with a small parser that runs from mark to
 * mark. Plain stretches are appended in the current font and colour, while marks only change that
 * state for what follows. One parser handles all the lines of a call, which is how an open style
 * reaches the next line. A heading gets a nested parser with a larger bold font that writes to the
 * same result.
 */
#include "ui/markup/parsing/InlineMarkup.h"

namespace
{
struct Heading
{
    std::string_view prefix;
    float heightFactor;
};

// The space that ends each prefix keeps "## " from matching "# ", so the order of the entries does
// not matter.
constexpr Heading headings[] = {
    { "##### ", 1.1f }, { "#### ", 1.25f }, { "### ", 1.42f }, { "## ", 1.7f }, { "# ", 2.1f },
};

// A heading inside a heading multiplies the font's height again.
constexpr int maximumHeadingDepth = 3;

juce::String toString (std::string_view text)
{
    return std::string (text);
}

class InlineParser
{
public:
    InlineParser (juce::AttributedString& destination, const juce::Font& baseFont, const MarkupPalette& colours)
        : result (destination),
          palette (colours),
          font (baseFont)
    {
    }

    void addLine (std::string_view line, int headingDepth = 0)
    {
        // At the maximum depth a further prefix is plain text: "# # # # x" is scaled by 2.1 three
        // times and shows the fourth "# ".
        if (headingDepth < maximumHeadingDepth)
            for (const auto& [prefix, heightFactor] : headings)
                if (line.starts_with (prefix))
                    return addHeading (line.substr (prefix.size()), heightFactor, headingDepth + 1);

        while (! line.empty())
        {
            // Without a further mark the search gives npos, and substr then takes the whole rest.
            const auto plain = line.substr (0, line.find_first_of ("*_<"));
            append (plain);
            line.remove_prefix (plain.size());

            // applyMark uses up at least one character, which makes the loop end.
            if (! line.empty())
                line.remove_prefix (applyMark (line));
        }
    }

    void endLine() { result.append (" \n", font, palette.getDefaultColour()); }

private:
    void addHeading (std::string_view text, float heightFactor, int depth)
    {
        InlineParser heading (result, font.boldened().withHeight (font.getHeight() * heightFactor), palette);
        heading.addLine (text, depth);
        // A colour left open or closed in the heading carries on after it, while its font and
        // emphasis end with the nested parser.
        colour = heading.colour;
    }

    /** Acts on the mark that the text begins with, and gives its length. */
    size_t applyMark (std::string_view text)
    {
        if (text.front() != '<')
        {
            // Each mark flips its own bit, so the same character opens and closes a style, and
            // bold and italic can overlap.
            styleFlags ^= text.front() == '*' ? juce::Font::bold : juce::Font::italic;
            font = font.withStyle (styleFlags);
            return 1;
        }

        const auto isColourTag = text.starts_with ("<c#") || text.starts_with ("<c:") || text.starts_with ("</c");
        const auto end = isColourTag ? text.find ('>') : std::string_view::npos;

        // A "<" that starts no colour tag, or a tag without ">", is shown as text, and parsing
        // goes on right behind it.
        if (end == std::string_view::npos)
        {
            append ("<");
            return 1;
        }

        applyColourTag (text.substr (1, end - 1));
        return end + 1;
    }

    // Gets the tag without its brackets: "c#ff0000" passes on "#ff0000", and "c:red" looks up
    // "red". An unknown name leaves the colour as it is.
    void applyColourTag (std::string_view tag)
    {
        if (tag.starts_with ("/c"))
            colour = palette.getDefaultColour();
        else if (tag.starts_with ("c#"))
            colour = palette.parseColour (toString (tag.substr (1)));
        else if (const auto name = toString (tag.substr (2)); palette.contains (name))
            colour = palette.getColour (name);
    }

    void append (std::string_view text)
    {
        if (! text.empty())
            result.append (toString (text), font, colour);
    }

    juce::AttributedString& result;
    const MarkupPalette& palette;
    juce::Font font;
    // The initialiser reads palette, which therefore has to be declared before it.
    juce::Colour colour = palette.getDefaultColour();
    int styleFlags = juce::Font::plain;
};
} // namespace

juce::AttributedString parseAttributedString (const juce::StringArray& lines, const juce::Font& font,
                                              const MarkupPalette& palette)
{
    juce::AttributedString result;
    InlineParser parser (result, font, palette);

    for (const auto& line : lines)
    {
        // Two backslashes become a line break inside the line, so a heading prefix behind them is
        // not recognised.
        parser.addLine (line.replace ("\\\\", "\n").toStdString());
        parser.endLine();
    }

    return result;
}
