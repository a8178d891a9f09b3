#include "support/ScratchHome.h"

#include "platform/Folders.h"
#include "platform/Random.h"

#include <cstdlib>

namespace support
{
namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
    : path (fs::temp_directory_path() / ("korvex-" + std::to_string (platform::getRandomNumber())))
{
    fs::create_directory (path);
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    fs::remove_all (path, ignored);
}

#ifdef _WIN32
// Windows keeps the base folders in its own settings, not in the environment: they are replaced for this process.
ScratchHome::ScratchHome() : previousFolders (platform::getBaseFolders())
{
    platform::setBaseFolders (platform::BaseFolders { getPath() / "Documents", getPath() / "ProgramData",
                                                      getPath() / "Public" / "Documents" });
    platform::forgetKeptPaths();
    linkResources();
}

ScratchHome::~ScratchHome()
{
    platform::setBaseFolders (previousFolders);
    platform::forgetKeptPaths();
}

platform::Path getBuildFolder()
{
    static const auto folder = platform::getModuleFolder().parent_path();
    return folder;
}
#else
// The environment is set, and not the base folders, so that loaded plug-ins and child processes follow too.
ScratchHome::ScratchHome()
{
    if (const char* home = std::getenv ("HOME"))
        previousHome = home;

    setenv ("HOME", getPath().c_str(), 1);
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_CACHE_HOME");
    platform::forgetKeptPaths();
    linkResources();
}

ScratchHome::~ScratchHome()
{
    setenv ("HOME", previousHome.c_str(), 1);
    platform::forgetKeptPaths();
}

platform::Path getBuildFolder()
{
    static const auto folder = fs::canonical ("/proc/self/exe").parent_path().parent_path();
    return folder;
}
#endif

// Each file is linked by itself, so that a test can replace or remove one. Where links need rights that a user
// lacks, as on Windows, the file is copied.
void ScratchHome::linkResources() const
{
    const auto resources = platform::getResourcesFolder();
    fs::create_directories (resources);
    std::error_code notBuilt;

    for (const auto& entry : fs::directory_iterator (getBuildFolder() / "resources", notBuilt))
    {
        std::error_code noLinks;
        fs::create_symlink (entry.path(), resources / entry.path().filename(), noLinks);

        if (noLinks)
            fs::copy_file (entry.path(), resources / entry.path().filename());
    }
}
} // namespace support
