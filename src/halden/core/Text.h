#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Halden
{

/** Removes leading and trailing ASCII white space. */
void trimWhiteSpace (std::string& text);

/** Cuts a UTF-8 text after that many characters (code points); a shorter one stays as it is. */
void keepFirstCharacters (std::string& text, std::size_t numCharacters);

/** Changes only the letters A to Z, so UTF-8 stays intact. */
std::string toLowerCase (std::string text);

/** A typed text as it is compared: trimmed, lower-cased, and cut before its units (lower-cased too) where it ends
    with them. */
std::string withoutUnits (std::string typed, std::string_view units);

/** Keeps empty parts: there is always one part more than there are separators. */
std::vector<std::string> splitText (std::string_view text, char separator);

/** Whether the whole text is one number. The decimal mark is a point, whatever the host's locale. */
bool isNumber (const std::string& text);

/** The number that the text starts with, or 0. */
float parseFloat (const std::string& text);

} // namespace Halden
