/*
 * Rewrites Markdown line by line into the markup that the display parses. Each line passes through
 * a chain of converters for bullets, images, links and automatic links, and convertMarks comes
 * last, because it recognises targets by the brackets and braces that the earlier steps write. The
 * only state kept between lines is whether a table is open, which decides on header cells and on
 * dropping separator rows.
 */
#include "ui/markup/parsing/MarkupSyntax.h"

namespace
{
constexpr auto none = std::string::npos;

std::string convertBullet (const juce::String& line)
{
    for (const auto* marker : { "* ", "+ " })
        if (line.trimStart().startsWith (marker))
            return line.replaceFirstOccurrenceOf (marker, "- ").toStdString();

    return line.toStdString();
}

std::string between (const std::string& line, size_t start, size_t end)
{
    return line.substr (start, end - start);
}

std::string convertImages (const std::string& line)
{
    std::string result;

    for (size_t done = 0;;)
    {
        const auto start = line.find ("![", done);
        const auto middle = line.find ("](", start);
        // A search that starts at npos finds nothing, so a missing part carries through to end,
        // and one test covers all three.
        const auto end = line.find (')', middle);

        if (end == none)
            return result + line.substr (done);

        // "![alt](pic.png)" becomes "{{pic.png}}"; the alternative text is dropped.
        result += between (line, done, start) + "{{" + between (line, middle + 2, end) + "}}";
        done = end + 1;
    }
}

std::string convertLinks (const std::string& line)
{
    std::string result;

    for (size_t done = 0;;)
    {
        const auto middle = line.find ("](", line.find ('[', done));
        const auto end = line.find (')', middle);

        if (end == none)
            return result + line.substr (done);

        // The bracket nearest to the middle opens the link, so "[x] [a](b)" becomes "[x] [[b|a]]"
        // and "[x]" stays text.
        const auto start = line.rfind ('[', middle);
        result += between (line, done, start) + "[[" + between (line, middle + 2, end) + "|"
                  + between (line, start + 1, middle) + "]]";
        done = end + 1;
    }
}

bool isAutomaticLink (std::string_view text)
{
    // Limited to these beginnings, so that colour tags such as "<c:red>" are left alone.
    return text.starts_with ("<http://") || text.starts_with ("<https://") || text.starts_with ("<mailto:");
}

std::string convertAutomaticLinks (const std::string& line)
{
    std::string result;

    for (size_t done = 0;;)
    {
        const auto start = line.find ('<', done);
        const auto end = line.find ('>', start);

        // The end has to be tested first: without a "<" the start is npos as well, and substr
        // would throw.
        if (end == none || ! isAutomaticLink (std::string_view (line).substr (start)))
            return result + line.substr (done);

        result += between (line, done, start) + "[[" + between (line, start + 1, end) + "]]";
        done = end + 1;
    }
}

/** The length of the link target or image name that the text begins with, delimiters included; 0 when there is none. */
size_t getTargetLength (std::string_view text)
{
    const auto isLink = text.starts_with ("[[");

    if (! isLink && ! text.starts_with ("{{"))
        return 0;

    const auto end = text.find (isLink ? "]]" : "}}");

    if (end == none)
        return 0;

    // A link with a label counts up to its "|", so the label still has its marks converted:
    // "[[a_b|c]]" gives 6. Without a label, or for an image, one closing character is left over,
    // which convertMarks copies unchanged.
    return (isLink ? std::min (end, text.substr (0, end).find ('|')) : end) + 1;
}

/** Rewrites the emphasis marks and the cell separators, everywhere but in targets. */
std::string convertMarks (std::string_view rest, char cellSeparator)
{
    std::string result;

    while (! rest.empty())
    {
        size_t numUsed = 1;

        // Targets come first, since an underscore or "|" inside them must survive.
        if (const auto targetLength = getTargetLength (rest); targetLength > 0)
        {
            result += rest.substr (0, targetLength);
            numUsed = targetLength;
        }
        else if (rest.starts_with ("**") || rest.starts_with ("__"))
        {
            result += '*';
            numUsed = 2;
        }
        else if (rest.front() == '*')
        {
            result += '_';
        }
        else
        {
            result += rest.front() == '|' ? cellSeparator : rest.front();
        }

        rest.remove_prefix (numUsed);
    }

    return result;
}

bool isSeparatorRow (const juce::String& line)
{
    // The test for emptiness is needed because containsOnly is true for an empty string.
    return line.isNotEmpty() && line.containsOnly ("|- \t");
}
} // namespace

juce::String MarkupSyntax::convertMarkdownToMarkup (const juce::String& markdown)
{
    const auto lines = juce::StringArray::fromLines (markdown);
    std::string markup;
    bool inTable = false;

    for (int index = 0; index < lines.size(); ++index)
    {
        // Images go before links, because "![a](b)" contains "[a](b)", which convertLinks would
        // take for a link.
        const auto line = convertAutomaticLinks (convertLinks (convertImages (convertBullet (lines[index]))));

        if (inTable && isSeparatorRow (line))
            continue;

        // Behind the last line the array gives an empty string, which is no separator row.
        const auto& nextLine = lines[index + 1];
        const auto isRow = lines[index].trimStart().startsWithChar ('|');
        // The dash tells a real separator from a row of empty cells. "|a|b|" above "|---|---|"
        // becomes "^a^b^", and the dashes are skipped on the next pass.
        const auto isHeaderRow = isRow && ! inTable && isSeparatorRow (nextLine) && nextLine.containsChar ('-');
        // A table lasts until the first line that does not begin with "|".
        inTable = isHeaderRow || (isRow && inTable);

        markup += convertMarks (line, isHeaderRow ? '^' : '|') + '\n';
    }

    return markup;
}
