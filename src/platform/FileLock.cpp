/*
 * Holds a lock between processes through a file. The constructor polls tryLock until it yields a
 * handle or the deadline passes, and the destructor gives back only what was obtained. On Windows,
 * having the file open without sharing is the lock; elsewhere it is an flock on a file that still
 * bears the name.
 */
#include "platform/FileLock.h"

#include <thread>

#ifdef _WIN32
#include "platform/WindowsHeaders.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform
{
namespace
{
constexpr std::chrono::milliseconds retryInterval (100);

#ifdef _WIN32
std::optional<std::intptr_t> tryLock (const Path& file)
{
    // The share mode of 0 makes another open of the file fail while this handle lives.
    const auto handle = CreateFileW (file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_NORMAL, nullptr);

    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;

    return reinterpret_cast<std::intptr_t> (handle);
}

void unlock (const Path&, std::intptr_t handle)
{
    CloseHandle (reinterpret_cast<HANDLE> (handle));
}
#else
/** The last holder may have deleted the file between our opening and locking it. */
bool isStillNamed (int handle, const Path& file)
{
    struct stat opened, named;
    // Without this check, one process could lock the deleted file while another locks a new one of
    // the same name.
    return fstat (handle, &opened) == 0 && stat (file.c_str(), &named) == 0 && opened.st_dev == named.st_dev
           && opened.st_ino == named.st_ino;
}

std::optional<std::intptr_t> tryLock (const Path& file)
{
    const int handle = open (file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (handle < 0)
        return std::nullopt;

    if (flock (handle, LOCK_EX | LOCK_NB) == 0 && isStillNamed (handle, file))
        return handle;

    close (handle);
    return std::nullopt;
}

void unlock (const Path& file, std::intptr_t handle)
{
    // Unlinks while still holding the lock: after the close, the name could belong to the next
    // holder's file.
    unlink (file.c_str());
    close ((int) handle);
}
#endif
} // namespace

FileLock::FileLock (Path lockFile, std::chrono::milliseconds timeout) : file (std::move (lockFile))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;

    for (handle = tryLock (file); ! handle && std::chrono::steady_clock::now() < deadline; handle = tryLock (file))
        std::this_thread::sleep_for (retryInterval);
}

FileLock::~FileLock()
{
    if (handle)
        unlock (file, *handle);
}
} // namespace platform
