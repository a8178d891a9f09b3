#include "support/RefusedFolder.h"

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __SANITIZE_THREAD__
#include <future>
#include <thread>
#endif

namespace support
{
namespace
{
constexpr auto smallFileSystem = "size=64k";

std::string describeLastError (const char* step)
{
    return std::string ("Cannot refuse writes: ") + step + ": " + std::strerror (errno);
}

bool writeFile (const char* path, const std::string& text)
{
    const int handle = open (path, O_WRONLY);
    const bool isWritten = handle >= 0 && write (handle, text.data(), text.size()) == (ssize_t) text.size();

    if (handle >= 0)
        close (handle);

    return isWritten;
}

/** In the child: makes the folder refuse as asked, or says why it cannot. */
std::string refuse (const std::filesystem::path& folder, Refusal refusal)
{
    const auto user = std::to_string (geteuid()), group = std::to_string (getegid());

    // In a user namespace of its own the process keeps its user, but no right beyond that user's own outside it:
    // a folder that denies its owner denies this process too, an administrator's as well. Mounts there need the user
    // mapped into it, to own the files that it makes.
    if (unshare (CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return describeLastError ("unshare");

    if (refusal == Refusal::denied)
        return {};

    if (! writeFile ("/proc/self/setgroups", "deny") || ! writeFile ("/proc/self/uid_map", user + " " + user + " 1")
        || ! writeFile ("/proc/self/gid_map", group + " " + group + " 1"))
        return describeLastError ("map the user");

    const unsigned long flags = refusal == Refusal::readOnly ? MS_RDONLY : 0;

    if (mount ("none", folder.c_str(), "tmpfs", flags, smallFileSystem) != 0)
        return describeLastError ("mount");

    if (refusal == Refusal::full)
    {
        const int filler = open ((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        const std::string block (4096, 'x');

        while (filler >= 0 && write (filler, block.data(), block.size()) > 0)
            ;

        if (filler < 0 || errno != ENOSPC)
            return describeLastError ("fill");

        close (filler);
    }

    return {};
}

void writeAll (int handle, const std::string& text)
{
    for (size_t done = 0; done < text.size();)
    {
        const auto written = write (handle, text.data() + done, text.size() - done);

        if (written <= 0)
            return;

        done += (size_t) written;
    }
}
} // namespace

std::string runWhereFolderRefuses (const std::filesystem::path& folder, Refusal refusal,
                                   const std::function<std::string()>& function)
{
    int pipe[2];

    if (::pipe (pipe) != 0)
        return describeLastError ("pipe");

    namespace fs = std::filesystem;
    std::error_code error;
    const auto mode = fs::status (folder, error).permissions();

    if (refusal == Refusal::denied)
        fs::permissions (folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove, error);

#ifdef __SANITIZE_THREAD__
    // The thread sanitizer starts a thread of its own in the child of a process that has no other thread alive, and a
    // process of two threads cannot enter a user namespace. It starts none where another thread lives at the fork.
    std::promise<void> forked;
    std::thread companion ([hasForked = forked.get_future()] { hasForked.wait(); });
#endif

    const auto child = fork();

    if (child == 0)
    {
        close (pipe[0]);
        auto problem = refuse (folder, refusal);
        writeAll (pipe[1], problem.empty() ? function() : problem);
        _exit (0); // nothing of this process's own shut-down, which belongs to the parent
    }

#ifdef __SANITIZE_THREAD__
    forked.set_value();
    companion.join();
#endif

    close (pipe[1]);
    std::string result;
    char buffer[4096];

    for (ssize_t count; (count = read (pipe[0], buffer, sizeof (buffer))) != 0;)
        if (count > 0)
            result.append (buffer, (size_t) count);
        else if (errno != EINTR)
            break;

    close (pipe[0]);
    int status = 0;
    waitpid (child, &status, 0);
    fs::permissions (folder, mode, error);

    if (child < 0 || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
        return "Cannot refuse writes: the second process failed";

    return result;
}
} // namespace support
#endif
