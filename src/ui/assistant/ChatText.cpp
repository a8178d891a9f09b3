/*
 * Takes chat text apart: a fenced JSON block, the text around it, and bold markers. The block
 * functions return views into the caller's text, which must outlive them.
 */
#include "ui/assistant/ChatText.h"

namespace
{
constexpr auto none = std::string_view::npos;
constexpr std::string_view openingFence = "```json", closingFence = "```";
constexpr std::string_view whitespace = " \t\n\v\f\r";
constexpr auto boldMarker = "**";
constexpr int boldMarkerLength = 2;
} // namespace

std::string_view extractJsonBlock (std::string_view text)
{
    const auto opening = text.find (openingFence);

    if (opening == none)
        return {};

    // With nothing but whitespace after the fence, start is npos, so the search for the closing
    // fence fails too and the result is empty.
    const auto start = text.find_first_not_of (whitespace, opening + openingFence.size());
    const auto end = text.find (closingFence, start);
    return end != none ? text.substr (start, end - start) : std::string_view();
}

TextAroundBlock splitAroundBlock (std::string_view text, std::string_view block)
{
    // Finds the block by its address, so it must be a view into this same text, not a copy. It
    // ends where the closing fence begins.
    const auto blockEnd = static_cast<size_t> (block.data() - text.data()) + block.size();
    auto after = text.substr (blockEnd + closingFence.size());

    if (after.starts_with ("\n") || after.starts_with ("\r\n"))
        after.remove_prefix (after.find ('\n') + 1);

    return { text.substr (0, text.find (openingFence)), after };
}

juce::String removeLineBreaks (const juce::String& text)
{
    std::string joined;
    char previous = 0;

    for (const auto character : text.toStdString())
    {
        if (character != '\n')
            joined += character;
        else if (previous == '\r')
            joined.pop_back();

        previous = character;
    }

    return joined;
}

juce::Array<juce::var> toValueArray (const juce::var& value)
{
    if (const auto* elements = value.getArray())
        return *elements;

    juce::Array<juce::var> single;
    single.add (value);
    return single;
}

bool isAllWhitespace (std::string_view text)
{
    return text.find_first_not_of (whitespace) == none;
}

TextWithBoldRanges extractBoldRanges (const juce::String& markedText)
{
    TextWithBoldRanges result;

    for (auto rest = markedText;;)
    {
        const auto opening = rest.indexOf (boldMarker);
        const auto start = opening + boldMarkerLength;
        const auto closing = opening >= 0 ? rest.indexOf (start, boldMarker) : -1;

        // Without a complete pair the rest is kept as it stands, so a lone "**" remains visible.
        if (closing < 0)
        {
            result.text += rest;
            return result;
        }

        result.text += rest.substring (0, opening);
        // The range starts at the length of the output so far, so it must be noted after the text
        // before it is added and before the bold text is. "a **b** c" gives "a b c" with the range
        // from 2 to 3.
        result.boldRanges.push_back (juce::Range<int>::withStartAndLength (result.text.length(), closing - start));
        result.text += rest.substring (start, closing);
        rest = rest.substring (closing + boldMarkerLength);
    }
}
