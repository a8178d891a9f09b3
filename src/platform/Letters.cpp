/*
 * Turns one code point into its small letter. toSmallLetter answers ASCII itself, returns
 * surrogates and values past Unicode untouched, and leaves the rest to the system's tables through
 * findSmallLetter, whose answer it checks before passing it on.
 */
#include "platform/Letters.h"

#ifdef _WIN32
#include "platform/WindowsHeaders.h"
#else
#include <locale.h>
#include <wctype.h>
#endif

namespace platform
{
namespace
{
constexpr char32_t lastCodePoint = 0x10ffff, firstSurrogate = 0xd800, lastSurrogate = 0xdfff;

bool isAsciiCapital (char32_t character)
{
    return character >= U'A' && character <= U'Z';
}

#ifdef _WIN32
char32_t findSmallLetter (char32_t character)
{
    constexpr char32_t firstOfSecondPlane = 0x10000;
    wchar_t units[2], lowered[2];
    int numUnits = 1;

    if (character < firstOfSecondPlane)
    {
        units[0] = (wchar_t) character;
    }
    else
    {
        const auto offset = character - firstOfSecondPlane;
        // Splits the offset into two halves of 10 bits: 0x10400 has the offset 0x400 and becomes
        // 0xd801 0xdc00. The return below reverses this, so 0xd801 0xdc28 gives 0x10428.
        units[0] = (wchar_t) (firstSurrogate + (offset >> 10));
        units[1] = (wchar_t) (0xdc00 + (offset & 0x3ff));
        numUnits = 2;
    }

    // A failure returns 0, which never equals numUnits, so lowered is read only when it was filled
    // completely.
    if (LCMapStringEx (LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, units, numUnits, lowered,
                       numUnits, nullptr, nullptr, 0)
        != numUnits)
        return character;

    if (numUnits == 1)
        return lowered[0];

    return firstOfSecondPlane + (((char32_t) lowered[0] - firstSurrogate) << 10) + ((char32_t) lowered[1] - 0xdc00);
}
#else
char32_t findSmallLetter (char32_t character)
{
    // The tables of the C locale know only A to Z; the UTF-8 one knows all of Unicode, and is only read here.
    static const locale_t letters = newlocale (LC_CTYPE_MASK, "C.UTF-8", locale_t {});

    // Without that locale, capitals beyond ASCII stay as they are.
    if (letters == locale_t {})
        return character;

    return (char32_t) towlower_l ((wint_t) character, letters);
}
#endif
} // namespace

char32_t toSmallLetter (char32_t character)
{
    if (character < 0x80)
        return isAsciiCapital (character) ? character - U'A' + U'a' : character;

    if (character > lastCodePoint || (character >= firstSurrogate && character <= lastSurrogate))
        return character;

    const auto small = findSmallLetter (character);
    // An answer that is no valid code point is dropped in favour of the input.
    return small <= lastCodePoint && (small < firstSurrogate || small > lastSurrogate) ? small : character;
}
} // namespace platform
