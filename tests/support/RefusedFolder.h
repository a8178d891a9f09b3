#pragma once

#ifndef _WIN32 // Mounts and users of their own are for POSIX processes.
#include <filesystem>
#include <functional>
#include <string>

namespace support
{
/** How a folder refuses to be written to. */
enum class Refusal
{
    full,     ///< a file system of a few kilobytes, every one of them taken
    readOnly, ///< a file system that is mounted read-only
    denied    ///< as it is, without its write permissions meanwhile, which then bind an administrator too
};

/** Runs the function in a second process, where the folder refuses writes as asked, and gives what the function
    returned. The process has a user namespace and mounts of its own, so that only a denial changes the folder
    outside it, until the process ends. A text that starts with "Cannot refuse" means that the system did not let it
    set that up.
*/
std::string runWhereFolderRefuses (const std::filesystem::path& folder, Refusal refusal,
                                   const std::function<std::string()>& function);
} // namespace support
#endif
