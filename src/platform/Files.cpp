#include "platform/Files.h"

#include "platform/Random.h"

#include <algorithm>
#include <fstream>

#ifdef _WIN32
#include "platform/WindowsHeaders.h"

#include <string>
#include <vector>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform
{
namespace
{
#ifdef _WIN32
/** The user whom this process runs for, as a security identifier's text, or nothing when it cannot be read. */
std::wstring getUserIdentifier()
{
    HANDLE token = nullptr;

    if (! OpenProcessToken (GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};

    DWORD size = 0;
    GetTokenInformation (token, TokenUser, nullptr, 0, &size);
    std::vector<std::byte> user (size);
    wchar_t* text = nullptr;

    if (GetTokenInformation (token, TokenUser, user.data(), size, &size))
        ConvertSidToStringSidW (reinterpret_cast<const TOKEN_USER*> (user.data())->User.Sid, &text);

    CloseHandle (token);
    std::wstring result = text != nullptr ? text : L"";
    LocalFree (text);
    return result;
}

HANDLE createNewFile (const Path& file, Access access)
{
    SECURITY_ATTRIBUTES security { sizeof (SECURITY_ATTRIBUTES), nullptr, FALSE };

    // Inherits nothing from the folder, and gives all rights to the user alone, named by identifier. An entry for
    // "whoever owns it" would do on Windows, but Wine turns the list into the file's Unix permissions, knows no such
    // entry, and would leave a file that its user cannot open again.
    if (access == Access::ownerOnly)
    {
        const auto user = getUserIdentifier();

        if (user.empty()
            || ! ConvertStringSecurityDescriptorToSecurityDescriptorW (
                (L"D:P(A;;FA;;;" + user + L")").c_str(), SDDL_REVISION_1, &security.lpSecurityDescriptor, nullptr))
            return INVALID_HANDLE_VALUE;
    }

    const auto handle =
        CreateFileW (file.c_str(), GENERIC_WRITE, 0, &security, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);

    LocalFree (security.lpSecurityDescriptor);
    return handle;
}

std::error_code getLastError()
{
    return { static_cast<int> (GetLastError()), std::system_category() };
}

WriteFailure toWriteFailure (std::error_code error)
{
    switch (error.value())
    {
        case ERROR_ACCESS_DENIED: return WriteFailure::accessDenied;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return WriteFailure::noSpace;
        case ERROR_FILE_TOO_LARGE: return WriteFailure::fileTooLarge;
        case ERROR_WRITE_PROTECT: return WriteFailure::readOnly;
        default: return WriteFailure::other;
    }
}

/** The system's error, or none. */
std::error_code writeNewFile (const Path& file, std::string_view content, Access access)
{
    const auto handle = createNewFile (file, access);

    if (handle == INVALID_HANDLE_VALUE)
        return getLastError();

    constexpr size_t longestWrite = 1 << 30;
    DWORD written = 0;
    std::error_code error;

    while (! content.empty())
    {
        if (! WriteFile (handle, content.data(), (DWORD) std::min (content.size(), longestWrite), &written, nullptr))
        {
            error = getLastError();
            break;
        }

        content.remove_prefix (written);
    }

    if (! error && ! FlushFileBuffers (handle))
        error = getLastError();

    if (! CloseHandle (handle) && ! error)
        error = getLastError();

    return error;
}

std::error_code renameOver (const Path& source, const Path& target)
{
    // Windows refuses to replace a file while another process has it open, as one that reads or replaces it does for
    // a moment: that moment is waited out, up to a second.
    constexpr int attempts = 100;
    constexpr DWORD pauseMs = 10;

    for (int attempt = 1;; ++attempt)
    {
        if (MoveFileExW (source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};

        const auto error = getLastError();

        if ((error.value() != ERROR_ACCESS_DENIED && error.value() != ERROR_SHARING_VIOLATION) || attempt == attempts)
            return error;

        Sleep (pauseMs);
    }
}

/** The form of a path that the system takes whole, past the classic limit, as the C runtime cannot. */
std::wstring toExtendedLength (const Path& path)
{
    std::error_code error;
    const auto absolute = std::filesystem::absolute (path, error).lexically_normal().native();

    if (absolute.starts_with (LR"(\\?\)"))
        return absolute;

    if (absolute.starts_with (LR"(\\)"))
        return LR"(\\?\UNC\)" + absolute.substr (2);

    return LR"(\\?\)" + absolute;
}

/** Calls back with the name of each entry of a folder, whose path is in the extended form. False if it cannot be read.
 */
template <typename Visit>
bool forEachEntry (const std::wstring& folder, Visit&& visit)
{
    WIN32_FIND_DATAW found;
    const auto search = FindFirstFileW ((folder + LR"(\*)").c_str(), &found);

    if (search == INVALID_HANDLE_VALUE)
        return false;

    do
    {
        const std::wstring_view name = found.cFileName;

        if (name != L"." && name != L"..")
            visit (found.cFileName);
    } while (FindNextFileW (search, &found));

    FindClose (search);
    return true;
}

bool removeExtended (const std::wstring& path)
{
    const auto attributes = GetFileAttributesW (path.c_str());

    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;

    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return DeleteFileW (path.c_str());

    // A link to a folder goes without what it points to.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    {
        bool isEmptied = true;

        if (! forEachEntry (path, [&] (const wchar_t* name)
                            { isEmptied = removeExtended (path + L'\\' + name) && isEmptied; })
            || ! isEmptied)
            return false;
    }

    return RemoveDirectoryW (path.c_str());
}
#else
std::error_code getLastError()
{
    return { errno, std::generic_category() };
}

WriteFailure toWriteFailure (std::error_code error)
{
    switch (error.value())
    {
        case EACCES:
        case EPERM: return WriteFailure::accessDenied;
        case ENOSPC:
        case EDQUOT: return WriteFailure::noSpace;
        case EFBIG: return WriteFailure::fileTooLarge;
        case EROFS: return WriteFailure::readOnly;
        default: return WriteFailure::other;
    }
}

/** The system's error, or none. */
std::error_code writeNewFile (const Path& file, std::string_view content, Access access)
{
    const int handle =
        open (file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == Access::ownerOnly ? 0600 : 0666);

    if (handle < 0)
        return getLastError();

    std::error_code error;

    while (! content.empty())
    {
        const auto written = write (handle, content.data(), content.size());

        if (written > 0)
            content.remove_prefix ((size_t) written);
        else if (written < 0 && errno == EINTR)
            continue;
        else
        {
            error = written < 0 ? getLastError() : std::make_error_code (std::errc::io_error);
            break;
        }
    }

    if (! error && fsync (handle) != 0)
        error = getLastError();

    if (close (handle) != 0 && ! error)
        error = getLastError();

    return error;
}

std::error_code renameOver (const Path& source, const Path& target)
{
    return rename (source.c_str(), target.c_str()) == 0 ? std::error_code() : getLastError();
}
#endif
} // namespace

std::optional<std::string> readFile (const Path& file, std::uintmax_t maximumBytes)
{
    std::error_code error;

    if (! std::filesystem::is_regular_file (file, error))
        return std::nullopt;

    // The size is taken from the open file: another process may replace the one of that name at any moment.
    std::ifstream stream (file, std::ios::binary | std::ios::ate);
    const std::streamoff size = stream.tellg();

    if (size < 0 || (std::uintmax_t) size > maximumBytes)
        return std::nullopt;

    std::string content ((size_t) size, '\0');

    if (! stream.seekg (0).read (content.data(), size))
        return std::nullopt;

    return content;
}

WriteResult replaceFile (const Path& file, std::string_view content, Access access)
{
    const auto temporary = file.parent_path() / ("." + std::to_string (getRandomNumber()) + ".tmp");
    auto error = writeNewFile (temporary, content, access);

    if (! error)
        error = renameOver (temporary, file);

    if (! error)
        return {};

    std::error_code ignored;
    std::filesystem::remove (temporary, ignored);
    return { toWriteFailure (error), error };
}

bool createFileIfMissing (const Path& file, Access access)
{
    std::error_code error;
    return ! writeNewFile (file, {}, access) || std::filesystem::is_regular_file (file, error);
}

bool createFolder (const Path& folder)
{
    std::error_code error;
    std::filesystem::create_directories (folder, error);
    return std::filesystem::is_directory (folder, error);
}

std::error_code checkFolderPathLength (const Path& folder)
{
#ifdef _WIN32
    // The system's own limit for a folder leaves room for a short file name in it; the C runtime lists none past it.
    constexpr size_t longestFolderPath = MAX_PATH - 13;
    std::error_code error;

    if (std::filesystem::absolute (folder, error).lexically_normal().native().size() > longestFolderPath)
        return { ERROR_FILENAME_EXCED_RANGE, std::system_category() };
#else
    (void) folder;
#endif
    return {};
}

std::vector<Path> listFolder (const Path& folder)
{
    std::vector<Path> names;
#ifdef _WIN32
    if (! forEachEntry (toExtendedLength (folder), [&] (const wchar_t* name) { names.emplace_back (name); }))
        names.clear();
#else
    std::error_code error;

    for (std::filesystem::directory_iterator child (folder, error);
         ! error && child != std::filesystem::directory_iterator(); child.increment (error))
        names.push_back (child->path().filename());
#endif
    return names;
}

bool removeFolder (const Path& folder)
{
#ifdef _WIN32
    return removeExtended (toExtendedLength (folder));
#else
    std::error_code error;
    std::filesystem::remove_all (folder, error);
    return ! error;
#endif
}
} // namespace platform
