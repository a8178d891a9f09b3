#include "support/SqliteLocks.h"

#include "platform/FileLock.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace
{
using namespace std::chrono_literals;

// SQLite's lock bytes: the pending byte, the reserved byte, and the range that readers share.
constexpr std::int64_t firstLockByte = 0x40000000, numLockBytes = 2 + 510;
constexpr auto lockTimeout = 30s, holdTimeout = 120s;

/** Takes every lock byte for writing, which keeps out readers and writers alike. */
bool lockAll (const platform::Path& database)
{
#ifdef _WIN32
    const auto file = CreateFileW (database.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED where {};
    where.Offset = static_cast<DWORD> (firstLockByte);

    if (file == INVALID_HANDLE_VALUE)
        return false;

    if (LockFileEx (file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, numLockBytes, 0, &where))
        return true;

    CloseHandle (file);
    return false;
#else
    const auto file = open (database.c_str(), O_RDWR);
    struct flock range
    {
    };
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = firstLockByte;
    range.l_len = numLockBytes;

    if (file < 0)
        return false;

    if (fcntl (file, F_SETLK, &range) == 0)
        return true;

    close (file);
    return false;
#endif
}

/** The program's first argument, in UTF-8: on Windows, argv holds it in the system's code page, which cannot spell
    every path. */
std::string getFirstArgument ([[maybe_unused]] char** argv)
{
#ifdef _WIN32
    int count = 0;
    const auto arguments = CommandLineToArgvW (GetCommandLineW(), &count);
    std::string first = arguments != nullptr && count > 1 ? platform::toUtf8 (platform::Path (arguments[1])) : "";
    LocalFree (arguments);
    return first;
#else
    return argv[1];
#endif
}
} // namespace

namespace support
{
void holdSqliteLocksIfAsked (int argc, char** argv)
{
    constexpr std::string_view option = SqliteLockHolder::option, openingOption = SqliteLockHolder::openingOption;
    const auto isOpening = argc >= 2 && std::string_view (argv[1]).starts_with (openingOption);

    if (argc < 2 || ! (isOpening || std::string_view (argv[1]).starts_with (option)))
        return;

    const auto database = platform::toPath (
        std::string_view (getFirstArgument (argv)).substr (isOpening ? openingOption.size() : option.size()));
    std::optional<platform::FileLock> opening;

    if (isOpening)
    {
        if (! opening.emplace (platform::Path (database) += ".quillonlock", lockTimeout).isLocked())
            std::exit (1);
    }
    else
    {
        // The tested process may be inside a transaction of its own: the holder waits for it, as a real one would.
        for (const auto deadline = std::chrono::steady_clock::now() + lockTimeout; ! lockAll (database);)
        {
            if (std::chrono::steady_clock::now() > deadline)
                std::exit (1);

            std::this_thread::sleep_for (10ms);
        }
    }

    std::cout << SqliteLockHolder::holdingLine << std::flush;

    // Until the tested process ends this one; a limit, so that none is left behind.
    std::this_thread::sleep_for (holdTimeout);
    std::exit (0);
}
} // namespace support
