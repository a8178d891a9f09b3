#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The line-oriented markup language, as pure functions. Nothing in it is an error: what is malformed stays text.

    @code
    # Heading                      *bold* _italic_ <c:red>named</c> <c#F80>hex</c> and a break \\ here
    - bullet                       [[https://example.com|a link]], one to a line
    1. numbered                    {{picture.png?200}}
    WARNING: an admonition         ^ header cell | ordinary cell |
    @endcode
*/
struct MarkupSyntax
{
    enum class BlockKind
    {
        text,
        listItem,
        admonition,
        image,
        table
    };

    /** The lines of one block, with its link already extracted. In a table, links belong to the cells. */
    struct BlockSource
    {
        BlockKind kind;
        juce::StringArray lines;
        juce::String link {};
    };

    struct LinkedText
    {
        juce::String text, link {};
    };

    struct ListItemSource
    {
        juce::String label, text;
        int indentCharacters = 0;
    };

    struct ImageReference
    {
        juce::String fileName;
        int maximumWidth = -1;
    };

    struct CellSource
    {
        juce::String text, link;
        bool isHeader = false;
    };

    /** Links, images, tables, bullets and emphasis are rewritten; the rest is markup already. */
    static juce::String convertMarkdownToMarkup (const juce::String& markdown);

    static std::vector<BlockSource> splitIntoBlocks (const juce::String& markup);

    static bool isListItem (const juce::String& line);
    static bool isAdmonition (const juce::String& line);
    static bool isImage (const juce::String& line);
    static bool isTableRow (const juce::String& line);
    static bool containsLink (const juce::String& line);

    /** Replaces the line's first link by its styled label. */
    static LinkedText extractLink (const juce::String& line);

    static ListItemSource parseListItem (const juce::String& line);
    static ImageReference parseImageReference (const juce::String& line);
    static std::vector<CellSource> parseTableRow (const juce::String& line);

    /** The name of the colour of an admonition's box; empty for any other line. */
    static juce::String getAdmonitionColourName (const juce::String& line);

    /** "#" and 3, 4, 6 or 8 digits, alpha first. Digits without "#" are read as they stand, so six are transparent. */
    static juce::Colour parseHexColour (juce::String text, juce::Colour fallback);
};
