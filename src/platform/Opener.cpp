/*
 * Hands links, files and folders to the desktop, or to a replacement set by setOpener. The public
 * functions first check what they are given: links by their scheme, files by being absolute and
 * present. What passes goes to the replacement if there is one, and otherwise to the shell on
 * Windows or xdg-open elsewhere.
 */
#include "platform/Opener.h"

#include <algorithm>
#include <mutex>

#ifdef _WIN32
#include "platform/WindowsHeaders.h"
#else
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform
{
namespace
{
std::mutex replacementMutex;
Opener replacedOpener;

Opener getReplacement()
{
    // Returns a copy, so that the replacement runs after the lock is released and may itself call
    // setOpener.
    const std::scoped_lock lock (replacementMutex);
    return replacedOpener;
}

bool hasScheme (std::string_view address, std::string_view scheme)
{
    // Taking the character as unsigned keeps the bytes of UTF-8 text, which are 0x80 and above,
    // from counting as negative and thus as controls.
    const auto isControl = [] (unsigned char character) { return character < ' ' || character == 0x7f; };
    const auto toLower = [] (char character)
    { return character >= 'A' && character <= 'Z' ? (char) (character + 'a' - 'A') : character; };

    return address.size() > scheme.size() && std::ranges::none_of (address, isControl)
           && std::ranges::equal (address.substr (0, scheme.size()), scheme, {}, toLower);
}

#ifdef _WIN32
bool openOnDesktop (const std::string& target)
{
    // UTF-16 never needs more units than UTF-8 has bytes, so this is room enough; the resize then
    // cuts it to the units written.
    std::wstring wide (target.size(), L'\0');
    wide.resize (
        (size_t) MultiByteToWideChar (CP_UTF8, 0, target.data(), (int) target.size(), wide.data(), (int) wide.size()));

    constexpr INT_PTR highestErrorCode = 32;
    return (INT_PTR) ShellExecuteW (nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL) > highestErrorCode;
}

bool revealOnDesktop (const Path& file)
{
    auto* item = ILCreateFromPathW (file.c_str());
    // With no children listed, the item itself is selected in its parent folder.
    const bool wasShown = item != nullptr && SUCCEEDED (SHOpenFolderAndSelectItems (item, 0, nullptr, 0));
    ILFree (item);
    return wasShown;
}
#else
bool openOnDesktop (const std::string& target)
{
    // The opener may run as long as the browser does. setsid returns at once and leaves the host no child to reap.
    const char* arguments[] = { "setsid", "--fork", "xdg-open", target.c_str(), nullptr };
    pid_t child = 0;

    if (posix_spawnp (&child, arguments[0], nullptr, nullptr, const_cast<char**> (arguments), environ) != 0)
        return false;

    int status = 0;

    // A signal can interrupt the wait, which must then be repeated or the child would stay
    // unreaped.
    while (waitpid (child, &status, 0) < 0 && errno == EINTR)
        continue;

    // Tells that setsid started its fork, not that xdg-open managed to open the target.
    return status == 0;
}

bool revealOnDesktop (const Path& file)
{
    std::error_code error;
    // Nothing is selected here: a folder is opened itself, and a file is shown by opening the
    // folder around it.
    return openOnDesktop (std::filesystem::is_directory (file, error) ? file : file.parent_path());
}
#endif

bool open (const std::string& target)
{
    const auto replacement = getReplacement();
    return replacement ? replacement (target) : openOnDesktop (target);
}

/** Only an absolute path cannot be mistaken for an option or an address. */
bool isExistingAbsolutePath (const Path& file)
{
    std::error_code error;
    return file.is_absolute() && std::filesystem::exists (file, error);
}
} // namespace

bool isWebAddress (std::string_view address)
{
    return hasScheme (address, "http://") || hasScheme (address, "https://");
}

bool openLink (std::string_view address)
{
    // Any other scheme, such as "file:", is refused before it reaches the desktop or the
    // replacement.
    return (isWebAddress (address) || hasScheme (address, "mailto:")) && open (std::string (address));
}

bool openFile (const Path& file)
{
    return isExistingAbsolutePath (file) && open (toUtf8 (file));
}

bool revealFile (const Path& file)
{
    if (! isExistingAbsolutePath (file))
        return false;

    const auto replacement = getReplacement();
    // The replacement receives the file's own path, even where the desktop would be given its
    // parent folder.
    return replacement ? replacement (toUtf8 (file)) : revealOnDesktop (file);
}

void setOpener (Opener replacement)
{
    const std::scoped_lock lock (replacementMutex);
    // An empty replacement brings the desktop back.
    replacedOpener = std::move (replacement);
}
} // namespace platform
