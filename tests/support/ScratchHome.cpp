#include "support/ScratchHome.h"

#include "platform/Folders.h"
#include "platform/Random.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <gtest/gtest.h>
#include <windows.h>
#endif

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

namespace
{
const ProcessHome* processHome = nullptr;

// Only where the base folders are the home's: a run with other folders must write nothing into them.
bool homeHoldsTheBaseFolders = false;

const ProcessHome& getProcessHome()
{
    if (processHome == nullptr)
        throw std::logic_error ("This program's main makes no home folder");

    return *processHome;
}

// Each file is linked by itself, so that a test can replace or remove one. Where links need rights that a user
// lacks, as on Windows, the file is copied, with the time of the built one, by which a clean start knows it again.
void linkResources()
{
    if (! homeHoldsTheBaseFolders)
        return;

    // Errors are passed over: what a test left open stays, and a clean start first removes everything.
    const auto resources = platform::getResourcesFolder();
    std::error_code error;
    fs::create_directories (resources, error);

    for (const auto& entry : fs::directory_iterator (getBuildFolder() / "resources", error))
    {
        const auto installed = resources / entry.path().filename();
        std::error_code noLinks;

        if (fs::exists (fs::symlink_status (installed, error)))
            continue; // kept by the clean start

        fs::create_symlink (entry.path(), installed, noLinks);

        if (noLinks && fs::copy_file (entry.path(), installed, error))
            fs::last_write_time (installed, fs::last_write_time (entry.path(), error), error);
    }
}

/** Whether an entry of the home is an archive as linkResources installed it, unchanged: a clean start keeps those, as
    copying them again took most of its time on Windows. */
bool isInstalledArchive (const fs::path& entry)
{
    if (! homeHoldsTheBaseFolders || entry.parent_path() != platform::getResourcesFolder())
        return false;

    const auto built = getBuildFolder() / "resources" / entry.filename();
    std::error_code error, builtError;

    if (fs::is_symlink (fs::symlink_status (entry, error)))
        return fs::read_symlink (entry, error) == built;

    return fs::is_regular_file (fs::symlink_status (entry, error))
           && fs::file_size (entry, error) == fs::file_size (built, builtError) && ! builtError
           && fs::last_write_time (entry, error) == fs::last_write_time (built, builtError) && ! error && ! builtError;
}

/** Installs the archives in a home that has just become the base folders' own. */
void moveIn (const platform::Path& home)
{
    homeHoldsTheBaseFolders = true;

    // A folder that something read before main would stay outside the home for the whole program.
    if (! platform::getResourcesFolder().native().starts_with (home.native()))
        throw std::logic_error ("The folders were read before this program's home was made");

    linkResources();
}

/** Removes a folder's contents but the installed archives, and notes the entries deepest down that could not be
    removed, with why. Gives whether the folder is empty now. */
bool removeContents (const fs::path& folder, std::vector<std::string>& left)
{
    std::vector<fs::path> entries;
    std::error_code error;

    for (const auto& entry : fs::directory_iterator (folder, error))
        entries.push_back (entry.path());

    if (error)
    {
        left.push_back (platform::toUtf8 (folder) + " (" + error.message() + ")");
        return false;
    }

    bool isEmpty = true;

    for (const auto& entry : entries)
    {
        if (isInstalledArchive (entry)
            || (fs::is_directory (fs::symlink_status (entry, error)) && ! removeContents (entry, left)))
        {
            isEmpty = false;
            continue;
        }

        if (fs::remove (entry, error); error)
        {
            left.push_back (platform::toUtf8 (entry) + " (" + error.message() + ")");
            isEmpty = false;
        }
    }

    return isEmpty;
}

/** The entries of the home that could not be removed. */
std::vector<std::string> removeEverythingInTheHome()
{
    std::vector<std::string> left;
    removeContents (getProcessHome().getPath(), left);
    return left;
}
} // namespace

#ifdef _WIN32
namespace
{
constexpr auto baseFoldersVariable = L"KORVEX_TEST_BASE_FOLDERS";
constexpr auto systemFolders = L"system";

std::wstring getVariable (const wchar_t* name)
{
    std::wstring value (32768, L'\0');
    value.resize (GetEnvironmentVariableW (name, value.data(), (DWORD) value.size()));
    return value;
}

/** The base folders that a run of one test again is given: the system's, three paths, or nothing for a scratch home. */
std::optional<std::optional<platform::BaseFolders>> getBaseFoldersOfARunAgain()
{
    const auto value = getVariable (baseFoldersVariable);

    if (value.empty())
        return std::nullopt;

    if (value == systemFolders)
        return std::optional<platform::BaseFolders> {};

    const auto first = value.find (L'\n'), second = value.find (L'\n', first + 1);
    return platform::BaseFolders { value.substr (0, first), value.substr (first + 1, second - first - 1),
                                   value.substr (second + 1) };
}
} // namespace

// Windows keeps the base folders in its own settings, not in the environment: they are replaced for this process.
ProcessHome::ProcessHome()
{
    processHome = this;

    if (auto runAgain = getBaseFoldersOfARunAgain())
    {
        platform::setBaseFolders (*runAgain);
        return;
    }

    platform::setBaseFolders (platform::BaseFolders { getPath() / "Documents", getPath() / "ProgramData",
                                                      getPath() / "Public" / "Documents" });
    moveIn (getPath());
}

void* startThisProgram (const std::string& test, const std::wstring& variable, const platform::Path& value,
                        void* output)
{
    std::wstring program (32768, L'\0');
    program.resize (GetModuleFileNameW (nullptr, program.data(), (DWORD) program.size()));
    std::wstring command = L"\"" + program + L"\" --gtest_filter=" + platform::toPath (test).wstring();

    SetEnvironmentVariableW (variable.c_str(), value.c_str());
    STARTUPINFOW startup { sizeof (STARTUPINFOW) };
    PROCESS_INFORMATION process {};

    if (output != nullptr)
    {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = output;
    }

    const bool started = CreateProcessW (program.c_str(), command.data(), nullptr, nullptr, output != nullptr, 0,
                                         nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW (variable.c_str(), nullptr);

    if (! started)
        return nullptr;

    CloseHandle (process.hThread);
    return process.hProcess;
}

testing::AssertionResult passesWhenRunAgain (const std::optional<platform::BaseFolders>& baseFolders)
{
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    const auto name = std::string (test->test_suite_name()) + "." + test->name();
    const auto folders = baseFolders
                             ? baseFolders->documents.wstring() + L"\n" + baseFolders->sharedApplicationData.wstring()
                                   + L"\n" + baseFolders->publicDocuments.wstring()
                             : std::wstring (systemFolders);

    SECURITY_ATTRIBUTES inherited { sizeof (SECURITY_ATTRIBUTES), nullptr, TRUE };
    HANDLE reading = nullptr, writing = nullptr;

    if (! CreatePipe (&reading, &writing, &inherited, 0))
        return testing::AssertionFailure() << "No pipe for its output";

    SetHandleInformation (reading, HANDLE_FLAG_INHERIT, 0);
    const auto process = startThisProgram (name, baseFoldersVariable, folders, writing);
    CloseHandle (writing);
    std::string output;

    for (char buffer[4096]; process != nullptr;)
    {
        DWORD numRead = 0;

        if (! ReadFile (reading, buffer, sizeof (buffer), &numRead, nullptr) || numRead == 0)
            break;

        output.append (buffer, numRead);
    }

    CloseHandle (reading);

    if (process == nullptr)
        return testing::AssertionFailure() << "It did not start";

    DWORD code = STILL_ACTIVE;
    WaitForSingleObject (process, INFINITE);
    GetExitCodeProcess (process, &code);
    CloseHandle (process);

    // A filter that matches nothing passes too: the test must have run.
    if (code != 0 || output.find ("[       OK ] " + name) == std::string::npos)
        return testing::AssertionFailure() << "It ended with " << code << ":\n" << output;

    return testing::AssertionSuccess();
}

bool isRunAgain()
{
    return ! getVariable (baseFoldersVariable).empty();
}

platform::Path getBuildFolder()
{
    static const auto folder = platform::getModuleFolder().parent_path();
    return folder;
}
#else
// The environment is set, and not the base folders, so that loaded plug-ins and child processes follow too.
ProcessHome::ProcessHome()
{
    processHome = this;
    setenv ("HOME", getPath().c_str(), 1);
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_CONFIG_HOME");
    unsetenv ("XDG_CACHE_HOME");
    moveIn (getPath());
}

platform::Path getBuildFolder()
{
    static const auto folder = fs::canonical ("/proc/self/exe").parent_path().parent_path();
    return folder;
}
#endif

ProcessHome::~ProcessHome()
{
    processHome = nullptr;
}

ScratchHome::ScratchHome()
{
    using namespace std::chrono_literals;

    // On Windows a file that is still open cannot be removed, and a job may be closing one as this starts.
    for (int attempt = 0; ! removeEverythingInTheHome().empty(); ++attempt)
    {
        if (attempt == 200)
            throw std::runtime_error ("What a test before left open stays in the home folder: "
                                      + removeEverythingInTheHome().front());

        std::this_thread::sleep_for (10ms);
    }

    linkResources();
}

ScratchHome::~ScratchHome()
{
    // What is still open goes at the next clean start.
    removeEverythingInTheHome();
    linkResources();
}

const platform::Path& ScratchHome::getPath() const
{
    return getProcessHome().getPath();
}
} // namespace support
