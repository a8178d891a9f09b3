/*
 * Checks names before they become part of a path, so that a joined path stays below its folder.
 * joinNames takes a list apart and passes each piece to joinName, which asks isSafeName before it
 * joins. The first refused piece makes the whole result empty.
 */
#include "platform/SafeNames.h"

#include "platform/System.h"

#include <algorithm>

namespace platform
{
namespace
{
bool isForbiddenCharacter (unsigned char character)
{
    return character < ' ' || character == 0x7f || character == '/' || character == '\\' || character == ':';
}

/** Windows drops dots and blanks from a name's end, and opens a device for "NUL.txt" in any folder. */
bool meansSomethingElseOnWindows (std::string_view name)
{
    if (name.find_first_not_of (". ") == std::string_view::npos || name.ends_with ('.') || name.ends_with (' '))
        return true;

    // The device name ends at the first dot, and blanks before that dot don't count: "nul .txt"
    // becomes "nul", then "NUL", and is refused.
    std::string stem (name.substr (0, name.find ('.')));
    stem.erase (stem.find_last_not_of (' ') + 1);

    for (auto& character : stem)
        if (character >= 'a' && character <= 'z')
            character -= 'a' - 'A';

    if (stem.size() == 4 && (stem.starts_with ("COM") || stem.starts_with ("LPT")))
        return stem.back() >= '1' && stem.back() <= '9';

    return stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL";
}
} // namespace

bool isSafeName (std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || std::ranges::any_of (name, isForbiddenCharacter))
        return false;

    // Elsewhere these names are ordinary, so "NUL.txt" passes on Linux.
    return thisSystem != System::windows || ! meansSomethingElseOnWindows (name);
}

std::optional<Path> joinName (const Path& folder, std::string_view name)
{
    if (! isSafeName (name))
        return std::nullopt;

    try
    {
        return folder / toPath (name);
    }
    catch (const std::system_error&) // Windows has no path for a name that is not UTF-8.
    {
        return std::nullopt;
    }
}

std::optional<Path> joinNames (const Path& folder, std::string_view names)
{
    std::optional<Path> path = folder;

    // Runs at least once, so an empty list is refused as an empty name. "a/b/" gives "a" and "b"
    // and then stops, as nothing is left; "a//b" meets an empty name in the middle and is refused.
    do
    {
        const auto end = std::min (names.find ('/'), names.size());
        path = joinName (*path, names.substr (0, end));
        names.remove_prefix (std::min (end + 1, names.size()));
    } while (path && ! names.empty());

    return path;
}
} // namespace platform
