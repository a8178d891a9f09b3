/*
 * Gives all search code one notion of lower case for UTF-8 text. Characters are decoded, lowered
 * and encoded again one at a time by toSmallBytes, which serves the conversion, the comparison and
 * the search alike, so the three agree beyond ASCII. Pure ASCII text takes shorter ways where that
 * saves work.
 */
#include "korvex/presets/search/SearchText.h"

#include "halden/core/Text.h"
#include "platform/Letters.h"

#include <algorithm>
#include <array>
#include <vector>

namespace
{
constexpr unsigned char firstNonAscii = 0x80;

bool isAscii (std::string_view text)
{
    return std::ranges::all_of (text, [] (unsigned char byte) { return byte < firstNonAscii; });
}

/** One character of a UTF-8 text, or one byte that is no UTF-8. */
struct Character
{
    char32_t codePoint;
    size_t length;
    bool isValid;
};

// Reports failure as a length of 1, so a caller that advances by the length always moves on and
// tries again at the very next byte.
Character decodeAt (std::string_view text, size_t position)
{
    const auto byteAt = [text] (size_t index) { return static_cast<unsigned char> (text[index]); };
    const auto lead = byteAt (position);

    if (lead < firstNonAscii)
        return { lead, 1, true };

    const size_t length = lead >= 0xf0 && lead < 0xf5 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 && lead < 0xe0 ? 2 : 0;

    // Keeps the loop below from reading past the end when a text stops in the middle of a
    // character.
    if (length == 0 || position + length > text.size())
        return { lead, 1, false };

    // The mask removes the length marker from the lead byte: 0x1f for two bytes, 0x0f for three,
    // 0x07 for four. The bytes C3 84 give 3, then 3 << 6 | 4 = 0xC4.
    char32_t codePoint = lead & (0x7f >> length);

    for (size_t index = 1; index < length; ++index)
    {
        const auto trail = byteAt (position + index);

        if ((trail & 0xc0) != 0x80)
            return { lead, 1, false };

        codePoint = codePoint << 6 | (trail & 0x3f);
    }

    // Rejects a character written with more bytes than it needs: E0 80 80 decodes to 0, below the
    // 0x800 where three bytes begin. The first two entries just fill the places of lengths that do
    // not get here.
    constexpr std::array<char32_t, 5> smallestOfLength { 0, 0, 0x80, 0x800, 0x10000 };
    const auto isSurrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;

    if (codePoint < smallestOfLength[length] || codePoint > 0x10ffff || isSurrogate)
        return { lead, 1, false };

    return { codePoint, length, true };
}

/** The UTF-8 bytes of the lower-cased character, or the invalid byte itself. */
struct SmallBytes
{
    std::array<char, 4> bytes;
    size_t length;
};

// The result's length and characterLength may differ: the first counts the lowered bytes, the
// second the bytes to step over in the text.
SmallBytes toSmallBytes (std::string_view text, size_t position, size_t& characterLength)
{
    const auto character = decodeAt (text, position);
    characterLength = character.length;

    if (! character.isValid)
        return { { text[position] }, 1 };

    const auto small = platform::toSmallLetter (character.codePoint);
    const auto byte = [] (char32_t value) { return static_cast<char> (value); };

    if (small < 0x80)
        return { { byte (small) }, 1 };

    // For example, 0xE4 is split into 0xC0 | 3 and 0x80 | 0x24, the bytes C3 A4.
    if (small < 0x800)
        return { { byte (0xc0 | small >> 6), byte (0x80 | (small & 0x3f)) }, 2 };

    if (small < 0x10000)
        return { { byte (0xe0 | small >> 12), byte (0x80 | (small >> 6 & 0x3f)), byte (0x80 | (small & 0x3f)) }, 3 };

    return { { byte (0xf0 | small >> 18), byte (0x80 | (small >> 12 & 0x3f)), byte (0x80 | (small >> 6 & 0x3f)),
               byte (0x80 | (small & 0x3f)) },
             4 };
}

/** The bytes of the lower-cased text, one at a time. */
class SmallByteReader
{
public:
    explicit SmallByteReader (std::string_view textToRead) : text (textToRead) {}

    /** -1 after the last. */
    int next()
    {
        // Both are 0 at the start, so the first call loads the first character.
        if (index == current.length)
        {
            if (position == text.size())
                return -1;

            size_t length = 0;
            current = toSmallBytes (text, position, length);
            position += length;
            index = 0;
        }

        // Unsigned, so that no byte can be mistaken for the -1 that marks the end.
        return static_cast<unsigned char> (current.bytes[index++]);
    }

private:
    std::string_view text;
    size_t position = 0, index = 0;
    SmallBytes current {};
};
} // namespace

std::string toSearchCase (std::string text)
{
    if (isAscii (text))
        return Halden::toLowerCase (std::move (text));

    std::string result;
    // Just an estimate, as lowering may change the number of bytes; the string grows if needed.
    result.reserve (text.size());

    for (size_t position = 0, length = 0; position < text.size(); position += length)
    {
        const auto small = toSmallBytes (text, position, length);
        result.append (small.bytes.data(), small.length);
    }

    return result;
}

int compareInSearchCase (std::string_view a, std::string_view b)
{
    const auto toSmallAscii = [] (unsigned char byte) { return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte; };
    size_t position = 0;

    // Up to the first character beyond ASCII, byte by byte.
    for (const auto commonSize = std::min (a.size(), b.size()); position < commonSize; ++position)
    {
        const auto x = static_cast<unsigned char> (a[position]), y = static_cast<unsigned char> (b[position]);

        // All bytes before this one are ASCII in both texts, so each reader below starts at the
        // beginning of a character.
        if (x >= firstNonAscii || y >= firstNonAscii)
            break;

        if (const auto difference = toSmallAscii (x) - toSmallAscii (y); difference != 0)
            return difference;
    }

    SmallByteReader first (a.substr (position)), second (b.substr (position));

    for (;;)
    {
        const auto x = first.next(), y = second.next();

        // The end counts as -1, less than any byte, so a text sorts before its own extensions:
        // "Ab" against "abc" gives -1 - 99 = -100. Two ends together give 0.
        if (x != y || x < 0)
            return x - y;
    }
}

std::optional<std::pair<size_t, size_t>> findInSearchCase (std::string_view text, std::string_view loweredQuery)
{
    std::string lowered;
    std::vector<size_t> origins; // where in the text each lowered byte's character begins
    lowered.reserve (text.size());
    origins.reserve (text.size() + 1);

    for (size_t position = 0, length = 0; position < text.size(); position += length)
    {
        const auto small = toSmallBytes (text, position, length);
        lowered.append (small.bytes.data(), small.length);
        // Every lowered byte points to its whole character. If "a" is followed by a two-byte
        // character that lowers to three bytes, the origins are 0, 1, 1, 1 and the final 3, and a
        // match on that character gives the range 1 to 3.
        origins.insert (origins.end(), small.length, position);
    }

    // Gives a match that reaches the end of the text an entry to read for its end.
    origins.push_back (text.size());
    const auto start = lowered.find (loweredQuery);

    if (start == std::string::npos)
        return std::nullopt;

    return std::pair { origins[start], origins[start + loweredQuery.size()] };
}

std::string toSearchQuery (std::string typedText)
{
    Halden::trimWhiteSpace (typedText);
    return toSearchCase (std::move (typedText));
}
