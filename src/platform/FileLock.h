#pragma once

#include "platform/Path.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform
{
/** A lock between processes, held through a file that exists only while it is held. The system frees the lock of a
    process that dies.
*/
class FileLock
{
public:
    /** Tries every 100 ms until the time is up; a time of 0 tries once. */
    FileLock (Path lockFile, std::chrono::milliseconds timeout);
    ~FileLock();

    FileLock (const FileLock&) = delete;
    FileLock& operator= (const FileLock&) = delete;

    bool isLocked() const { return handle.has_value(); }

private:
    Path file;
    std::optional<std::intptr_t> handle;
};
} // namespace platform
