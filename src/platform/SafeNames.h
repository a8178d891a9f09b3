#pragma once

#include "platform/Path.h"

#include <optional>

namespace platform
{
/** Whether a name can only mean one direct child of a folder: it is not empty, "." or "..", and has no separator,
    colon or control character. "~" is an ordinary character. On Windows, device names are refused too.
*/
bool isSafeName (std::string_view name);

/** The child of a folder with an untrusted name, joined literally; nothing if the name is not safe. */
std::optional<Path> joinName (const Path& folder, std::string_view name);

/** The same for names separated by "/", each of which must be safe. One "/" may follow the last. */
std::optional<Path> joinNames (const Path& folder, std::string_view names);
} // namespace platform
