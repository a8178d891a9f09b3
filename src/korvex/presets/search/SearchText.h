#pragma once

#include <string>
#include <string_view>

/** Lower-cases the Latin, Greek and Cyrillic letters of a UTF-8 text, whatever the host's locale. Every character keeps
    its length, so a position in the result is that position in the original. */
std::string toSearchCase (std::string text);

/** Negative, 0 or positive, as the byte order of the two lower-cased texts. Never allocates. */
int compareInSearchCase (std::string_view a, std::string_view b);

/** What the user typed, lower-cased and without white space at its ends. */
std::string toSearchQuery (std::string typedText);
