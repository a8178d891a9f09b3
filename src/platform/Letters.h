#pragma once

namespace platform
{
/** The small letter of a capital, by the Unicode tables and whatever the host's locale; any other character as it is.
    Safe on any thread. */
char32_t toSmallLetter (char32_t character);
} // namespace platform
