#pragma once

#ifndef _WIN32 // A file's greatest size is a limit of POSIX processes.
#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace support
{
/** While it lives, no file of this process can grow past the size: a full disk, which binds an administrator too.
    A write beyond it fails, where the system would otherwise end the process.
*/
class FileSizeLimit
{
public:
    explicit FileSizeLimit (std::uintmax_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &original);
        const rlimit limit { static_cast<rlim_t> (bytes), original.rlim_max };
        setrlimit (RLIMIT_FSIZE, &limit);
    }

    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &original);
        std::signal (SIGXFSZ, originalHandler);
    }

    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

private:
    rlimit original {};
    void (*originalHandler) (int) = std::signal (SIGXFSZ, SIG_IGN);
};
} // namespace support
#endif
