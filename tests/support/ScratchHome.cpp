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

// The environment is set, and not the base folders, so that loaded plug-ins and child processes follow too.
ScratchHome::ScratchHome()
{
    if (const char* home = std::getenv ("HOME"))
        previousHome = home;

    setenv ("HOME", getPath().c_str(), 1);
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_CACHE_HOME");

    // Each file is linked by itself, so that a test can replace or remove one.
    const auto resources = platform::getResourcesFolder();
    fs::create_directories (resources);
    std::error_code notBuilt;

    for (const auto& entry : fs::directory_iterator (getBuildFolder() / "resources", notBuilt))
        fs::create_symlink (entry.path(), resources / entry.path().filename());
}

ScratchHome::~ScratchHome()
{
    setenv ("HOME", previousHome.c_str(), 1);
}

platform::Path getBuildFolder()
{
    static const auto folder = fs::canonical ("/proc/self/exe").parent_path().parent_path();
    return folder;
}
} // namespace support
