/*
 * Finds the folders that the plug-in works with. getBaseFolders gives the replacement set by
 * setBaseFolders, or else asks the system anew, through shell folders on Windows and through
 * environment variables and the desktop's settings elsewhere. getResourcesFolder builds on it,
 * while getModuleFolder asks the loader where this code itself lies.
 */
#include "platform/Folders.h"

#include <iostream>
#include <mutex>

#ifdef _WIN32
#include "platform/WindowsHeaders.h"
#else
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <pwd.h>
#include <unistd.h>
#endif

namespace platform
{
namespace
{
// Guards replacedFolders. Its address also serves getModuleFolder as a point known to lie inside
// this module.
std::mutex replacementMutex;
std::optional<BaseFolders> replacedFolders;

#ifdef _WIN32
Path getShellFolder (int identifier)
{
    wchar_t path[MAX_PATH] {};
    return SHGetSpecialFolderPathW (nullptr, path, identifier, FALSE) ? Path (path) : Path();
}

BaseFolders askSystem()
{
    return { getShellFolder (CSIDL_PERSONAL), getShellFolder (CSIDL_COMMON_APPDATA),
             getShellFolder (CSIDL_COMMON_DOCUMENTS) };
}
#else
Path getFolderFromEnvironment (const char* variable, const Path& fallback)
{
    const char* value = std::getenv (variable);
    // Only an absolute path counts: an empty or relative value is treated as if the variable were
    // unset.
    return value != nullptr && value[0] == '/' ? Path (value) : fallback;
}

Path getHomeFolder()
{
    if (auto home = getFolderFromEnvironment ("HOME", {}); ! home.empty())
        return home;

    // Without a usable HOME, the user database is asked; a user missing there gives an empty path.
    const auto* user = getpwuid (getuid());
    return user != nullptr ? user->pw_dir : "";
}

/** The desktop keeps the folder's translated name in a line like XDG_DOCUMENTS_DIR="$HOME/Dokumente". */
Path getDocumentsFolder (const Path& home)
{
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"", homePrefix = "$HOME/";
    std::ifstream settings (getFolderFromEnvironment ("XDG_CONFIG_HOME", home / ".config") / "user-dirs.dirs");

    for (std::string line; std::getline (settings, line);)
    {
        if (! line.starts_with (key))
            continue;

        // With the line XDG_DOCUMENTS_DIR="$HOME/Dokumente", the key takes 19 characters and the
        // value becomes $HOME/Dokumente, which ends up as Dokumente inside the home folder. If the
        // closing quote is missing, the rest of the line is taken.
        const auto value = line.substr (key.size(), line.find ('"', key.size()) - key.size());

        // A bare "$HOME/" passes neither this test nor the next, so the home folder itself is not
        // taken for the documents folder.
        if (value.starts_with (homePrefix) && value.size() > homePrefix.size())
            return home / value.substr (homePrefix.size());

        if (value.starts_with ('/'))
            return value;
    }

    return home / "Documents";
}

BaseFolders askSystem()
{
    const auto home = getHomeFolder();
    const auto data = getFolderFromEnvironment ("XDG_DATA_HOME", home / ".local" / "share");
    return { getDocumentsFolder (home), data, data };
}
#endif

/** In a debug build run in a folder named "build", the "ResourceArchives" that it holds. Says so on every call. */
std::optional<Path> findDevelopmentResourcesFolder()
{
    // Never in a release: whoever chooses the host's working folder would choose what the plug-in loads.
    if constexpr (KORVEX_DEVELOPMENT_BUILD)
    {
        std::error_code error;
        const auto workingFolder = std::filesystem::current_path (error);
        const auto archives = workingFolder / "ResourceArchives";

        if (workingFolder.filename() == "build" && std::filesystem::exists (archives, error))
        {
            std::cout << "Using temporary resource archives directory: " << toUtf8 (archives) << std::endl;
            return archives;
        }
    }

    return std::nullopt;
}
} // namespace

BaseFolders getBaseFolders()
{
    const std::scoped_lock lock (replacementMutex);
    return replacedFolders ? *replacedFolders : askSystem();
}

void setBaseFolders (std::optional<BaseFolders> replacement)
{
    const std::scoped_lock lock (replacementMutex);
    replacedFolders = std::move (replacement);
}

Path getResourcesFolder()
{
    if (auto development = findDevelopmentResourcesFolder())
        return *development;

    // Set once, so setBaseFolders must come before the first call that gets this far; a later
    // replacement changes getBaseFolders but not this path.
    static const auto installed = getBaseFolders().sharedApplicationData / "Quillon" / "Korvex" / "Resources";
    return installed;
}

Path getModuleFolder()
{
#ifdef _WIN32
    constexpr DWORD longestPath = 32768;
    HMODULE module = nullptr;
    // The reference count is left alone, so the handle needs no release.
    GetModuleHandleExW (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                        reinterpret_cast<LPCWSTR> (&replacementMutex), &module);

    std::wstring path (longestPath, L'\0');
    // Cuts the buffer to the length that was written. A failure reports 0, which leads to an empty
    // path.
    path.resize (GetModuleFileNameW (module, path.data(), longestPath));
    return Path (path).parent_path();
#else
    Dl_info module {};

    if (dladdr (&replacementMutex, &module) == 0)
        return {};

    // A program is known only by the name that it was started with, which need not be a path.
    std::error_code error;
    const Path name (module.dli_fname);
    // A bare name such as "host" has no parent path, so the link to the running executable is
    // resolved instead. If resolving fails, the result is empty.
    return std::filesystem::canonical (name.has_parent_path() ? name : "/proc/self/exe", error).parent_path();
#endif
}
} // namespace platform
