#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

/** Lower-cases every capital of a UTF-8 text by the Unicode tables, whatever the host's locale. A small letter may be
    longer or shorter than its capital; bytes that are no UTF-8 stay as they are. */
std::string toSearchCase (std::string text);

/** Negative, 0 or positive, as the byte order of the two lower-cased texts. Never allocates. */
int compareInSearchCase (std::string_view a, std::string_view b);

/** Where the lower-cased query first occurs in the lower-cased text, as the range of the text's own bytes. */
std::optional<std::pair<size_t, size_t>> findInSearchCase (std::string_view text, std::string_view loweredQuery);

/** What the user typed, lower-cased and without white space at its ends. */
std::string toSearchQuery (std::string typedText);
