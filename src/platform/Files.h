#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <optional>
#include <system_error>
#include <vector>

namespace platform
{
enum class Access
{
    ordinary,
    ownerOnly
};

/** A whole regular file; nothing if it cannot be read or is longer than the limit. */
std::optional<std::string> readFile (const Path& file, std::uintmax_t maximumBytes);

/** Why the system refused a write, in the terms that a user can act on. Each system reports these by codes of its own.
 */
enum class WriteFailure
{
    none,
    accessDenied,
    noSpace,      ///< the disk, or the user's share of it, is full
    fileTooLarge, ///< past the largest file that the file system, or this process, may make
    readOnly,     ///< a read-only file system, or a write-protected disk
    other
};

/** What came of a write: true when it was made. */
struct WriteResult
{
    WriteFailure failure = WriteFailure::none;
    std::error_code error; ///< the system's own, whose message names what it reported

    explicit operator bool() const { return failure == WriteFailure::none; }
};

/** Writes a temporary file beside the target, flushes it to the disk and renames it. On failure, and if the process
    dies meanwhile, the old file stays whole. The folder must exist. The temporary name is ".<random>.tmp".
*/
[[nodiscard]] WriteResult replaceFile (const Path& file, std::string_view content, Access access = Access::ordinary);

/** Makes an empty file, unless one is there. True if the file exists afterwards. */
[[nodiscard]] bool createFileIfMissing (const Path& file, Access access);

/** Makes a folder and its parents. True if the folder exists afterwards. */
[[nodiscard]] bool createFolder (const Path& folder);

/** The system's error for a folder that may be made here but that the C runtime could not list or remove afterwards:
    on Windows, a path past the classic limit for folders. Nothing elsewhere. */
std::error_code checkFolderPathLength (const Path& folder);

/** The names of a folder's entries, in no order; none when it cannot be read. On Windows also for a folder whose path
    is past the classic limit, which the C runtime cannot list. */
std::vector<Path> listFolder (const Path& folder);

/** Removes a folder with everything in it, and a link in it without what it points to; a missing one counts as
    removed. On Windows it also removes one whose path is past the classic limit. True if nothing is left. */
[[nodiscard]] bool removeFolder (const Path& folder);
} // namespace platform
