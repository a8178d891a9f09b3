/*
 * Turns version texts into single numbers and back, and keeps the strings derived from them up to
 * date. Setting a version text parses it, stores the number, rebuilds the version strings and then
 * the full name, which reads the first of them. The program version is parsed the same way but
 * feeds none of these strings.
 */
#include "halden/core/ApplicationDescriptor.h"

#include "halden/core/Text.h"

#include <stdexcept>

namespace Halden
{
namespace
{
constexpr auto releaseDate = "2025.12";
constexpr auto architecture = "x86_64";
constexpr std::array partWeights { 1000, 100, 10, 1 };

// Weighs the parts by position, so "3.1.2" gives 3000 + 100 + 20 = 3120. Absent parts count as
// zero and those after the fourth are ignored. The sum is 64 bits wide, so a large part reaches
// the range check instead of overflowing.
int parseVersion (const std::string& text)
{
    const auto parts = splitText (text, '.');
    std::int64_t number = 0;

    for (std::size_t i = 0; i < parts.size() && i < partWeights.size(); ++i)
        number += std::int64_t { std::stoi (parts[i]) } * partWeights[i];

    if (! std::in_range<int> (number))
        throw std::out_of_range ("Version too large: " + text);

    return static_cast<int> (number);
}
} // namespace

const std::string& ApplicationDescriptor::getVersionString (VersionFormat format) const
{
    return versionStrings.at (static_cast<std::size_t> (format));
}

void ApplicationDescriptor::setVersionNumber (int number)
{
    versionNumber = number;
    updateVersionStrings();
    updateFullName();
}

void ApplicationDescriptor::setVersionString (const std::string& text)
{
    setVersionNumber (parseVersion (text));
}

void ApplicationDescriptor::setProgramVersionString (const std::string& text)
{
    // Parsing comes first because it can throw, and the number and text must change together.
    programVersion = parseVersion (text);
    programVersionString = text;
}

void ApplicationDescriptor::setName (std::string text)
{
    name = std::move (text);
    updateFullName();
}

void ApplicationDescriptor::updateVersionStrings()
{
    // Picks out one decimal digit: 3120 / 100 % 10 is 1. The thousands are not reduced this way,
    // so 12340 reads "12.3.4".
    const auto digit = [this] (int weight) { return std::to_string (versionNumber / weight % 10); };
    const auto threeParts = std::to_string (versionNumber / 1000) + "." + digit (100) + "." + digit (10);

    versionStrings = { threeParts, threeParts + "." + digit (1), threeParts + " " + releaseDate };
}

void ApplicationDescriptor::updateFullName()
{
    fullName = name + " v" + getVersionString() + " " + architecture;
}

} // namespace Halden
