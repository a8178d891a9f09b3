/*
 * Checks the text side of the markup without a display: splitting into blocks, turning Markdown
 * into markup, styling inline marks, and taking table rows and list items apart. Results are
 * flattened into short strings, so a case is just a pair of input and expected text. The two
 * describe helpers do this for blocks and for styles.
 */
#include "ui/look/Fonts.h"
#include "ui/markup/parsing/InlineMarkup.h"
#include "ui/markup/parsing/MarkupSyntax.h"

#include <gtest/gtest.h>

namespace
{
using Case = std::pair<const char*, const char*>;

/** Each block as kind(lines joined by "/")@link. */
juce::String describeBlocks (const juce::String& markup)
{
    // The block's kind is cast to an index into this list, so the names must keep the order of the
    // enum.
    constexpr const char* kinds[] = { "text", "item", "note", "image", "table" };
    juce::StringArray blocks;

    for (const auto& [kind, lines, link] : MarkupSyntax::splitIntoBlocks (markup))
        blocks.add (kinds[(int) kind] + ("(" + lines.joinIntoString ("/") + ")") + (link.isEmpty() ? "" : "@" + link));

    return blocks.joinIntoString (" ");
}

/** The style of the character "X" in a block. */
juce::String describeStyleOfX (const juce::String& markup)
{
    const auto text = parseAttributedString (juce::StringArray::fromLines (markup), makeDefaultFont (10.0f), {});

    // Finds the run that covers the X. A text without one gives an empty description, which
    // matches no expected style.
    for (int index = 0; index < text.getNumAttributes(); ++index)
        if (const auto& run = text.getAttribute (index); run.range.contains (text.getText().indexOfChar ('X')))
            return run.font.getTypefaceStyle() + " " + juce::String (juce::roundToInt (run.font.getHeight())) + " "
                   + run.colour.toString();

    return {};
}

TEST (MarkupParsing, LinesBecomeBlocks)
{
    // Blank lines stay with the text before them. The first link of a line becomes the link of a
    // block of its own, while a second one stays as typed. Item marks count only at the start of a
    // line, so "x - y" is text. Note words need capitals and a blank after the colon.
    const Case cases[] = {
        { "", "" },
        { "a\r\nb\n\n\nc\n", "text(a/b//) text(c/)" },
        { "a\nsee [[t|l]] [[u]]\nb", "text(a) text(see <c:linkcolour>*l*</c> [[u]])@t text(b)" },
        { "1. a\n  - [[t]]\nx - y\nv1. z", "item(1. a) item(  - <c:linkcolour>*t*</c>)@t text(x - y/v1. z)" },
        { "WARNING: a\nWarning: b\nINFO:c", "note(WARNING: a) text(Warning: b/INFO:c)" },
        { "{{a.png}} \n[[t|{{b}}]]\n{{c}} d", "image({{a.png}} ) image({{b}})@t text({{c}} d)" },
        { "^a^\n|[[t|l]]|\n |c| [[open", "table(^a^/|[[t|l]]|) text( |c| [[open)" },
    };

    for (const auto& [markup, blocks] : cases)
        EXPECT_EQ (describeBlocks (markup), blocks);
}

TEST (MarkupParsing, MarkdownBecomesMarkup)
{
    // Double marks become * and a single star becomes _. Addresses are left alone, so "__init__"
    // survives inside a link. A row turns into a header only when a plain line of dashes follows
    // it; "|:-:|" does not count. The output ends with a line break even if the input has none.
    const Case cases[] = {
        { "**a** *b* __c__ _d_", "*a* _b_ *c* _d_\n" },
        { " * a * b\n+ c", " - a _ b\n- c\n" },
        { "[x] [a](t) and [b](u)", "[x] [[t|a]] and [[u|b]]\n" },
        { "[**a**](http://h/__init__*)", "[[http://h/__init__*|*a*]]\n" },
        { "![alt](a__b.png) [![i](c.png)](t)", "{{a__b.png}} [[t|{{c.png}}]]\n" },
        { "<https://a/**> <mailto:b> <b> <http://c>", "[[https://a/**]] [[mailto:b]] <b> <http://c>\n" },
        { "![a](b [c] d](", "![a](b [c] d](\n" },
        { "| [a](t) | b |\n|---|---|\n| c | d |\nx\n|-|", "^ [[t|a]] ^ b ^\n| c | d |\nx\n|-|\n" },
        { "| a |\n|:-:|", "| a |\n|:-:|\n" },
    };

    for (const auto& [markdown, markup] : cases)
        EXPECT_EQ (MarkupSyntax::convertMarkdownToMarkup (markdown), markup);
}

TEST (MarkupParsing, InlineMarksStyleTheirText)
{
    // An unclosed mark or colour runs on into the next line, but a heading's size ends with its
    // line. Repeated "# " marks multiply: six of them take a height of 10 to 93. An unknown colour
    // name leaves the current colour, and eight hex digits begin with the alpha.
    const Case cases[] = {
        { "*a _X", "Bold Italic 10 ff000000" },
        { "*a* _b\nX", "Italic 10 ff000000" },
        { "## X", "Bold 17 ff000000" },
        { "###### X", "Regular 10 ff000000" },
        { "# # # # # # X", "Bold 93 ff000000" },
        { "# <c:RED>a\nX", "Regular 10 ffaa0000" },
        { "<c#1aF><c:unknown>X", "Regular 10 ff11aaff" },
        { "<c#80112233>X", "Regular 10 80112233" },
        { "<c:red></c>X", "Regular 10 ff000000" },
    };

    for (const auto& [markup, style] : cases)
        EXPECT_EQ (describeStyleOfX (markup), style) << markup;

    // Two backslashes break the line. A complete colour tag vanishes even if its name is unknown,
    // whereas "<b>" and the unclosed "<c:red" stay visible.
    EXPECT_EQ (
        parseAttributedString (juce::String ("a_b_c\\\\<b><c:x>d <c:red"), makeDefaultFont (10.0f), {}).getText(),
        "abc\n<b>d <c:red \n");
    EXPECT_EQ (MarkupSyntax::parseHexColour ("112233", {}).getARGB(), 0x00112233u);
}

TEST (MarkupParsing, RowsBecomeCellsAndItemsGetLabels)
{
    // The mark that opens a cell decides whether it is a header, and text behind the last mark is
    // dropped. The bar inside a complete link does not end the cell.
    const Case rows[] = {
        { "^ a | b | lost", "^a |b" },
        { "|", "" },
        { "| [[t|l]] ^c|", "|<c:linkcolour>*l*</c>@t ^c" },
        { "| [[t|l]]", "|[[t|l" },
    };

    for (const auto& [row, expected] : rows)
    {
        juce::StringArray cells;

        for (const auto& [text, link, isHeader] : MarkupSyntax::parseTableRow (row))
            cells.add ((isHeader ? "^" : "|") + text + (link.isEmpty() ? "" : "@" + link));

        EXPECT_EQ (cells.joinIntoString (" "), expected);
    }

    // Expected strings hold indent, label and text. "1 . a" is no number because of the blank
    // before the dot, so its first character gives way to the bullet.
    for (const auto& [line, expected] : { Case { "  12.  a", "2 12. a" }, Case { "    - a. b", "4 \xe2\x80\xa2 a. b" },
                                          Case { "1 . a", "0 \xe2\x80\xa2 . a" } })
    {
        const auto [label, text, indent] = MarkupSyntax::parseListItem (line);
        EXPECT_EQ ((juce::String (indent) + " " + label + " " + text).toStdString(), expected);
    }
}
} // namespace
