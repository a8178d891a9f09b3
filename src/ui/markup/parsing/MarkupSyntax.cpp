/*
 * Cuts markup into blocks and takes single lines apart, without keeping any state. splitIntoBlocks
 * classifies each block's first line with the is... tests, then gathers the lines that belong to
 * it and pulls out its link. The parse... methods take over from there, each for one kind of line.
 * Links inside a table stay in the row until parseTableRow hands each cell to extractLink.
 */
#include "ui/markup/parsing/MarkupSyntax.h"

namespace
{
constexpr auto digits = "0123456789";
constexpr auto cellSeparators = "^|";
constexpr juce::juce_wchar bullet = 0x2022;

struct Admonition
{
    const char* prefix;
    const char* colourName;
};

// Each prefix includes the space after its colon, so "INFO:x" is plain text. The colour names are
// keys of the standard palette; a palette without them gives its default colour instead.
constexpr Admonition admonitions[] = {
    { "INFO: ", "blue" },      { "HINT: ", "green" },     { "IMPORTANT: ", "red" },
    { "CAUTION: ", "yellow" }, { "WARNING: ", "orange" },
};

// The closing mark counts only after the first opening one, so "]] [[" holds no pair.
bool containsPair (const juce::String& text, const char* opening, const char* closing)
{
    return text.fromFirstOccurrenceOf (opening, false, false).contains (closing);
}

// The tests depend on how a line starts and no line passes two of them, so their order does not
// affect the result.
MarkupSyntax::BlockKind classify (const juce::String& line)
{
    using enum MarkupSyntax::BlockKind;

    if (MarkupSyntax::isListItem (line))
        return listItem;

    if (MarkupSyntax::isAdmonition (line))
        return admonition;

    if (MarkupSyntax::isImage (line))
        return image;

    return MarkupSyntax::isTableRow (line) ? table : text;
}

/** Empty lines stay with the paragraph before them. */
bool continuesParagraph (const juce::String& previous, const juce::String& line)
{
    // An empty line ends a paragraph but still belongs to it. The lines "a", "b", "", "c" give one
    // block of the first three and another that starts at "c".
    return classify (line) == MarkupSyntax::BlockKind::text && ! MarkupSyntax::containsLink (line)
           && (previous.isNotEmpty() || line.isEmpty());
}
} // namespace

std::vector<MarkupSyntax::BlockSource> MarkupSyntax::splitIntoBlocks (const juce::String& markup)
{
    const auto lines = juce::StringArray::fromLines (markup);
    std::vector<BlockSource> blocks;

    for (int next = 0; next < lines.size();)
    {
        const auto& first = lines[next++];
        BlockSource block { classify (first), juce::StringArray (first) };

        // Tables are tested before links, so that a row with a link is not rewritten here and
        // keeps its link for the cell.
        if (block.kind == BlockKind::table)
        {
            while (next < lines.size() && isTableRow (lines[next]))
                block.lines.add (lines[next++]);
        }
        else if (containsLink (first))
        {
            // A line with a link is a block of its own, whatever its kind, since a block holds a
            // single link. For a linked picture the text left over is the "{{...}}" that
            // parseImageReference reads.
            const auto [text, link] = extractLink (first);
            block.lines.set (0, text);
            block.link = link;
        }
        else if (block.kind == BlockKind::text)
        {
            while (next < lines.size() && continuesParagraph (lines[next - 1], lines[next]))
                block.lines.add (lines[next++]);
        }

        blocks.push_back (std::move (block));
    }

    return blocks;
}

bool MarkupSyntax::isListItem (const juce::String& line)
{
    // For "12. Text" the point is at 2 and "12" is all digits. A point at 0 or a missing one (-1)
    // is no number.
    const auto point = line.indexOf (". ");
    return (point > 0 && line.substring (0, point).trim().containsOnly (digits)) || line.trimStart().startsWith ("- ");
}

bool MarkupSyntax::isAdmonition (const juce::String& line)
{
    return getAdmonitionColourName (line).isNotEmpty();
}

bool MarkupSyntax::isImage (const juce::String& line)
{
    if (line.startsWith ("{{"))
        return line.trim().endsWith ("}}");

    // A linked picture has to fill the line from its first character; only trailing blanks are
    // ignored.
    return line.startsWith ("[[") && line.trim().endsWith ("]]") && containsPair (line, "{{", "}}");
}

bool MarkupSyntax::isTableRow (const juce::String& line)
{
    return line.startsWithChar ('^') || line.startsWithChar ('|');
}

bool MarkupSyntax::containsLink (const juce::String& line)
{
    return containsPair (line, "[[", "]]");
}

MarkupSyntax::LinkedText MarkupSyntax::extractLink (const juce::String& line)
{
    if (! containsLink (line))
        return { line };

    const auto start = line.indexOf ("[[");
    // containsLink has made sure that both marks exist in this order, so neither index is
    // negative.
    const auto end = line.indexOf (start, "]]");
    const auto inner = line.substring (start + 2, end);
    const auto hasLabel = inner.containsChar ('|');
    auto label = hasLabel ? inner.fromFirstOccurrenceOf ("|", false, false) : inner;

    // "see [[page|here]] now" becomes "see <c:linkcolour>*here*</c> now" with the link "page". A
    // label that holds a picture is left bare, so that its braces can still be parsed.
    if (! hasLabel || ! containsPair (label, "{{", "}}"))
        label = "<c:linkcolour>*" + label + "*</c>";

    return { line.substring (0, start) + label + line.substring (end + 2),
             inner.upToFirstOccurrenceOf ("|", false, false) };
}

MarkupSyntax::ListItemSource MarkupSyntax::parseListItem (const juce::String& line)
{
    const auto point = line.indexOf (". ");
    const auto number = line.substring (0, point).trimStart();

    // For "  2. Foo" the point is at 3 and the number is one character long, which gives the label
    // "2.", the text "Foo" and an indent of 2.
    if (point > 0 && number.containsOnly (digits))
        return { number + ".", line.substring (point + 2).trimStart(), point - number.length() };

    const auto dash = line.indexOf ("- ");
    const auto prefix = line.substring (0, dash);

    // Words before the dash make it part of a sentence, so the whole line is returned without a
    // label.
    if (prefix.containsNonWhitespaceChars())
        return { {}, line };

    return { juce::String::charToString (bullet), line.substring (dash + 2).trimStart(), prefix.length() };
}

MarkupSyntax::ImageReference MarkupSyntax::parseImageReference (const juce::String& line)
{
    const auto reference = line.fromFirstOccurrenceOf ("{{", false, false).upToFirstOccurrenceOf ("}}", false, false);
    const auto mark = reference.indexOfChar ('?');

    if (mark < 0)
        return { reference };

    // "{{a.png?200}}" gives "a.png" and 200. Without a question mark the width stays -1, and with
    // nothing after it the width is 0.
    return { reference.substring (0, mark), reference.substring (mark + 1).getIntValue() };
}

std::vector<MarkupSyntax::CellSource> MarkupSyntax::parseTableRow (const juce::String& line)
{
    constexpr auto none = std::string::npos;
    // The search runs over UTF-8 bytes. Both separators are ASCII, so a cut never falls inside a
    // longer character.
    const auto row = line.toStdString();
    std::vector<CellSource> cells;

    for (size_t opening = 0; opening != none;)
    {
        const auto start = opening + 1;
        auto closing = row.find_first_of (cellSeparators, start);

        // "^ Name | 12 |" gives the header "Name" and the plain cell "12". The last bar opens
        // nothing, because no separator follows it, and text after it is dropped.
        if (closing == none)
            break;

        auto content = row.substr (start, closing - start);
        const auto hasOpenLink = content.find ("[[") != none && content.find ("]]") == none;

        // The bar between a link's target and its label does not end the cell.
        if (const auto linkEnd = hasOpenLink ? row.find ("]]", closing) : none; linkEnd != none)
        {
            closing = row.find_first_of (cellSeparators, linkEnd);
            content = row.substr (start, (closing != none ? closing : linkEnd) - start);
        }

        const auto [text, link] = extractLink (juce::String (content).trim());
        cells.push_back ({ text, link, row[opening] == '^' });
        // The separator that closes a cell opens the next one and decides whether that is a
        // header.
        opening = closing;
    }

    return cells;
}

juce::String MarkupSyntax::getAdmonitionColourName (const juce::String& line)
{
    for (const auto& [prefix, colourName] : admonitions)
        if (line.startsWith (prefix))
            return colourName;

    return {};
}

juce::Colour MarkupSyntax::parseHexColour (juce::String text, juce::Colour fallback)
{
    if (text.startsWithChar ('#'))
    {
        text = text.substring (1);

        // Each digit is doubled: "#F80" becomes "FF8800" and then, with full alpha, "FFFF8800".
        // "#8F80" becomes "88FF8800" and keeps its own alpha.
        if (text.length() == 3 || text.length() == 4)
        {
            juce::String doubled;

            for (const auto digit : text)
                (doubled += digit) += digit;

            text = doubled;
        }

        if (text.length() == 6)
            text = "FF" + text;
    }

    // Only an empty text, or a lone "#", takes the fallback. A text without any hex digit reads as
    // 0, which is transparent black.
    return text.isEmpty() ? fallback : juce::Colour (static_cast<juce::uint32> (text.getHexValue32()));
}
