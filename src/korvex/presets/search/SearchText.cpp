#include "korvex/presets/search/SearchText.h"

#include "halden/core/Text.h"

#include <algorithm>

namespace
{
/** Every step-th code point from first to last is a capital, whose small letter lies offset further on. */
struct CapitalRange
{
    int first, last, step, offset;
};

constexpr CapitalRange twoByteCapitals[] = {
    { 0x0c0, 0x0d6, 1, 32 }, { 0x0d8, 0x0de, 1, 32 }, { 0x100, 0x12e, 2, 1 },    { 0x132, 0x136, 2, 1 },
    { 0x139, 0x147, 2, 1 },  { 0x14a, 0x176, 2, 1 },  { 0x178, 0x178, 1, -121 }, { 0x179, 0x17d, 2, 1 },
    { 0x1cd, 0x1db, 2, 1 },  { 0x1de, 0x1ee, 2, 1 },  { 0x1f8, 0x21e, 2, 1 },    { 0x386, 0x386, 1, 38 },
    { 0x388, 0x38a, 1, 37 }, { 0x38c, 0x38c, 1, 64 }, { 0x38e, 0x38f, 1, 63 },   { 0x391, 0x3ab, 1, 32 },
    { 0x400, 0x40f, 1, 80 }, { 0x410, 0x42f, 1, 32 }, { 0x460, 0x480, 2, 1 },    { 0x48a, 0x4be, 2, 1 },
    { 0x4c1, 0x4cd, 2, 1 },  { 0x4d0, 0x52e, 2, 1 },
};

constexpr int leadMark = 0xc0, leadMask = 0xe0, trailMark = 0x80, trailMask = 0xc0, trailBits = 6;

int toSmallLetter (int codePoint)
{
    for (const auto& range : twoByteCapitals)
        if (codePoint >= range.first && codePoint <= range.last && (codePoint - range.first) % range.step == 0)
            return codePoint + range.offset;

    return codePoint;
}

/** The byte that the lower-cased text has at this position. */
int getSmallByte (std::string_view text, size_t position)
{
    const auto byteAt = [text] (size_t index) -> int
    { return index < text.size() ? static_cast<unsigned char> (text[index]) : 0; };

    const auto byte = byteAt (position);

    if (byte < trailMark)
        return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;

    const auto isTrail = (byte & trailMask) == trailMark;
    const auto start = isTrail && position > 0 ? position - 1 : position;
    const auto lead = byteAt (start), trail = byteAt (start + 1);

    if ((lead & leadMask) != leadMark || (trail & trailMask) != trailMark)
        return byte;

    const auto letter = toSmallLetter ((lead & ~leadMask) << trailBits | (trail & ~trailMask));
    return isTrail ? trailMark | (letter & ((1 << trailBits) - 1)) : leadMark | letter >> trailBits;
}
} // namespace

std::string toSearchCase (std::string text)
{
    if (std::ranges::all_of (text, [] (unsigned char byte) { return byte < trailMark; }))
        return Halden::toLowerCase (std::move (text));

    auto result = text;

    for (size_t position = 0; position < text.size(); ++position)
        result[position] = static_cast<char> (getSmallByte (text, position));

    return result;
}

int compareInSearchCase (std::string_view a, std::string_view b)
{
    // The character that holds the first difference may begin one byte earlier.
    const auto equalBytes = static_cast<size_t> (std::ranges::mismatch (a, b).in1 - a.begin());
    const auto commonSize = std::min (a.size(), b.size());

    for (auto position = equalBytes > 0 ? equalBytes - 1 : 0; position < commonSize; ++position)
        if (const auto difference = getSmallByte (a, position) - getSmallByte (b, position); difference != 0)
            return difference;

    return (a.size() > commonSize) - (b.size() > commonSize);
}

std::string toSearchQuery (std::string typedText)
{
    Halden::trimWhiteSpace (typedText);
    return toSearchCase (std::move (typedText));
}
