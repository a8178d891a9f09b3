/*
 * Makes and tests names for files on disk: it cleans typed names, counts up to a free one, and
 * lists a folder's children or the stems of one file type. Errors from the file system are not
 * thrown by the two path tests but read as a plain no.
 */
#include "korvex/presets/FileNames.h"

#include "halden/core/Text.h"
#include "platform/Files.h"
#include "platform/SafeNames.h"

#include <charconv>

namespace fs = std::filesystem;

namespace
{
/** Splits "Name(3)" into "Name" and 3; any other name counts as the first of its kind. */
std::pair<std::string, std::uint64_t> splitBracketedNumber (const std::string& name)
{
    const auto open = name.rfind ('(');

    // Asking for an opening bracket beyond the first character keeps "(3)" whole, since it would
    // leave an empty stem.
    if (open != std::string::npos && open > 0 && name.ends_with (')'))
    {
        std::uint32_t number = 0;
        const auto [end, error] = std::from_chars (name.data() + open + 1, &name.back(), number);

        // The number must fill the brackets: "Name()", "Name(3a)" and a number beyond 32 bits are
        // left as they are. The wider return type lets the count go on past the largest one.
        if (error == std::errc() && end == &name.back())
            return { name.substr (0, open), number };
    }

    return { name, 1 };
}
} // namespace

juce::String toLegalFileName (const juce::String& name)
{
    return juce::File::createLegalFileName (name.trim()).trimCharactersAtStart (".");
}

std::string findFreeName (const std::string& name, const std::function<bool (const std::string&)>& isTaken)
{
    auto [stem, number] = splitBracketedNumber (name);
    auto candidate = name;

    // With "Name" and "Name(2)" taken the result is "Name(3)", while a taken "Name(7)" leads to
    // "Name(8)".
    while (isTaken (candidate))
        candidate = stem + "(" + std::to_string (++number) + ")";

    return candidate;
}

std::vector<std::string> listChildNames (const platform::Path& folder)
{
    std::vector<std::string> names;

    for (const auto& name : platform::listFolder (folder))
        names.push_back (platform::toUtf8 (name));

    std::ranges::sort (names);
    return names;
}

std::vector<std::string> listFileStems (const platform::Path& folder, const std::string& extension)
{
    const auto suffix = "." + extension;
    std::vector<std::string> stems;

    for (const auto& name : listChildNames (folder))
    {
        // Only the name is lowered, so the extension must be given in lower case. A name that is
        // nothing but the suffix has no stem and is skipped.
        if (name.size() <= suffix.size() || ! Halden::toLowerCase (name).ends_with (suffix))
            continue;

        // The file system decides whether an extension in capitals is ours.
        const auto stem = name.substr (0, name.size() - suffix.size());
        const auto file = platform::joinName (folder, stem + suffix);
        std::error_code error;

        if (file && fs::is_regular_file (*file, error))
            stems.push_back (stem);
    }

    return stems;
}

bool existsOnDisk (const platform::Path& path)
{
    std::error_code error;
    // Looks at a link itself and does not follow it.
    return fs::exists (fs::symlink_status (path, error));
}

bool isSameOnDisk (const platform::Path& a, const platform::Path& b)
{
    std::error_code error;
    // An error, such as a path that does not exist, gives false.
    return fs::equivalent (a, b, error);
}
