#include "halden/core/Text.h"

#include <locale>
#include <sstream>

namespace Halden
{
namespace
{
std::istringstream streamOver (const std::string& text)
{
    std::istringstream stream (text);
    stream.imbue (std::locale::classic());
    return stream;
}
} // namespace

void trimWhiteSpace (std::string& text)
{
    constexpr auto whiteSpace = " \t\n\v\f\r";
    text.erase (0, text.find_first_not_of (whiteSpace));
    text.erase (text.find_last_not_of (whiteSpace) + 1);
}

void keepFirstCharacters (std::string& text, std::size_t numCharacters)
{
    const auto isContinuation = [] (char byte) { return (static_cast<unsigned char> (byte) & 0xc0) == 0x80; };
    std::size_t counted = 0;

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (! isContinuation (text[i]) && counted++ == numCharacters)
        {
            text.resize (i);
            return;
        }
    }
}

std::string toLowerCase (std::string text)
{
    for (auto& character : text)
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char> (character - 'A' + 'a');

    return text;
}

std::string withoutUnits (std::string typed, std::string_view units)
{
    trimWhiteSpace (typed);
    typed = toLowerCase (std::move (typed));
    const auto suffix = toLowerCase (std::string (units));

    if (suffix.empty() || ! typed.ends_with (suffix))
        return typed;

    auto number = typed.substr (0, typed.find (suffix));
    trimWhiteSpace (number);
    return number;
}

std::vector<std::string> splitText (std::string_view text, char separator)
{
    std::vector<std::string> parts (1);

    for (const char character : text)
    {
        if (character == separator)
            parts.emplace_back();
        else
            parts.back() += character;
    }

    return parts;
}

bool isNumber (const std::string& text)
{
    auto stream = streamOver (text);
    double number = 0.0;
    stream >> number;
    return ! stream.fail() && stream.eof();
}

float parseFloat (const std::string& text)
{
    auto stream = streamOver (text);
    float number = 0.0f;
    stream >> number;
    return number;
}

} // namespace Halden
