#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <optional>

namespace platform
{
enum class Access
{
    ordinary,
    ownerOnly
};

/** A whole regular file; nothing if it cannot be read or is longer than the limit. */
std::optional<std::string> readFile (const Path& file, std::uintmax_t maximumBytes);

/** Writes a temporary file beside the target, flushes it to the disk and renames it. On failure, and if the process
    dies meanwhile, the old file stays whole. The folder must exist. The temporary name is ".<random>.tmp".
*/
[[nodiscard]] bool replaceFile (const Path& file, std::string_view content, Access access = Access::ordinary);

/** Makes an empty file, unless one is there. True if the file exists afterwards. */
[[nodiscard]] bool createFileIfMissing (const Path& file, Access access);

/** Makes a folder and its parents. True if the folder exists afterwards. */
[[nodiscard]] bool createFolder (const Path& folder);
} // namespace platform
