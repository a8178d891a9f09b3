// What the platform layer does on Windows alone: the shell's folders, device names, access lists, a lock held by
// another process, and libraries loaded by path.
#ifdef _WIN32
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Random.h"
#include "platform/SafeNames.h"
#include "platform/SharedLibrary.h"
#include "support/ScratchHome.h"
#include "support/Wine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace fs = std::filesystem;
using namespace std::literals;

namespace
{
// Gives an empty path when the variable is not set, so that callers can test with empty() whether
// they were given one.
fs::path getEnvironmentFolder (const wchar_t* name)
{
    const wchar_t* value = _wgetenv (name);
    return value != nullptr ? fs::path (value) : fs::path();
}

// Writes a file's access list as one line of SDDL text, so that a test can compare the whole list
// at once. A list that cannot be read gives "unreadable", and a failed conversion gives an empty
// text, neither of which equals an expected list.
std::wstring describeAccess (const fs::path& file)
{
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;

    // The list points into the descriptor, so the descriptor alone is freed below.
    if (GetNamedSecurityInfoW (file.c_str(), SE_FILE_OBJECT,
                               DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                               nullptr, &descriptor)
        != ERROR_SUCCESS)
        return L"unreadable";

    wchar_t* text = nullptr;
    ConvertSecurityDescriptorToStringSecurityDescriptorW (descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                          nullptr);
    // The text is copied before its buffer is freed. It stays null when the conversion fails,
    // which LocalFree accepts.
    std::wstring result = text != nullptr ? text : L"";
    LocalFree (text);
    LocalFree (descriptor);
    return result;
}

/** The identifier of the user that this program runs as, looked up by the user's name. */
std::wstring getUserIdentifier()
{
    std::wstring name (256, L'\0');
    DWORD nameSize = (DWORD) name.size();

    if (! GetUserNameW (name.data(), &nameSize))
        return {};

    // The largest size that an identifier can have, so one call is enough. The lookup also fills
    // in the domain, and fails without room for it, though nothing here reads it.
    std::vector<std::byte> identifier (SECURITY_MAX_SID_SIZE);
    std::wstring domain (256, L'\0');
    DWORD identifierSize = (DWORD) identifier.size(), domainSize = (DWORD) domain.size();
    SID_NAME_USE use {};
    wchar_t* text = nullptr;

    if (LookupAccountNameW (nullptr, name.c_str(), identifier.data(), &identifierSize, domain.data(), &domainSize,
                            &use))
        ConvertSidToStringSidW (identifier.data(), &text);

    std::wstring result = text != nullptr ? text : L"";
    LocalFree (text);
    return result;
}

} // namespace

// The resources folder is kept from its first use: these tests run again in a process that has the folders from its
// start.
TEST (WindowsFolders, AreTheShellsOwn)
{
    // The first pass only starts the program again and expects that run to pass; the checks below
    // run in the second.
    if (! support::isRunAgain())
    {
        EXPECT_TRUE (support::passesWhenRunAgain (std::nullopt));
        return;
    }

    const auto folders = platform::getBaseFolders();
    const auto profile = getEnvironmentFolder (L"USERPROFILE");

    ASSERT_FALSE (profile.empty());
    EXPECT_EQ (folders.documents.parent_path(), profile);
    EXPECT_TRUE (fs::is_directory (folders.documents));
    EXPECT_EQ (folders.sharedApplicationData, getEnvironmentFolder (L"ProgramData"));
    EXPECT_EQ (folders.publicDocuments, getEnvironmentFolder (L"PUBLIC") / "Documents");
    EXPECT_EQ (platform::getResourcesFolder(),
               getEnvironmentFolder (L"ProgramData") / "Quillon" / "Korvex" / "Resources");
    EXPECT_EQ (platform::getModuleFolder(), support::getBuildFolder() / "bin");
}

TEST (WindowsSafeNames, RefuseWhatWindowsReadsAsSomethingElse)
{
    // Windows finds a device behind these names in any case, with any extension and with spaces
    // before the dot. It also drops dots and spaces at the end, so "Lead." would open "Lead".
    for (const auto name : { "NUL"sv, "nul.txt"sv, "CON"sv, "Con .preset"sv, "PRN"sv, "aux.x.y"sv, "COM1"sv,
                             "lpt9.wav"sv, "Lead."sv, "Lead "sv, "..."sv, " "sv })
        EXPECT_FALSE (platform::isSafeName (name)) << name;

    const support::ScratchFolder folder;

    // Near misses that are ordinary files: a longer word, a port without its digit or with two, a
    // device name that stands only as the extension. Each file holds its own name, so reading it
    // back shows that no other name led to it.
    for (const auto name :
         { "NULL"sv, "CONSOLE.txt"sv, "COM0"sv, "COM10"sv, "LPT"sv, "a.NUL"sv, ".Lead"sv, "Gr\xc3\xbc\xc3\x9f"sv })
    {
        ASSERT_TRUE (platform::isSafeName (name)) << name;
        const auto file = platform::joinName (folder.getPath(), name).value();
        EXPECT_TRUE (platform::replaceFile (file, name)) << name;
        EXPECT_EQ (platform::readFile (file, 100), std::string (name));
    }

    // One entry for each of the eight names: none went to a device or onto another's file, and
    // replacing left no temporary file behind.
    EXPECT_EQ (std::distance (fs::directory_iterator (folder.getPath()), {}), 8);
}

TEST (WindowsFiles, OwnerOnlyFilesGiveRightsToTheirUserAlone)
{
    const support::ScratchFolder folder;
    ASSERT_TRUE (platform::replaceFile (folder / "ordinary", "x"));
    ASSERT_TRUE (platform::replaceFile (folder / "login", "old", platform::Access::ownerOnly));
    // Written a second time because replacing an existing file must keep the restricted list too,
    // not only creating one.
    ASSERT_TRUE (platform::replaceFile (folder / "login", "new", platform::Access::ownerOnly));

    const auto user = getUserIdentifier();
    const auto login = describeAccess (folder / "login"), ordinary = describeAccess (folder / "ordinary");
    ASSERT_FALSE (user.empty());

    if (support::isUnderWine())
    {
        // Wine keeps no list of its own: it sets the file's Unix permissions from the list, and reads back one made
        // from them, with an entry for the system. Everyone may read an ordinary file.
        EXPECT_EQ (login, L"D:(A;;FA;;;SY)(A;;FA;;;" + user + L")");
        EXPECT_NE (ordinary.find (L";;;WD)"), std::wstring::npos) << ordinary;
    }
    else
    {
        // P keeps the folder's entries from being inherited, and the single entry allows (A) full
        // file access (FA) to this user. A further entry of any kind would make the texts differ.
        EXPECT_EQ (login, L"D:P(A;;FA;;;" + user + L")");
    }

    EXPECT_NE (ordinary, login);
    EXPECT_EQ (platform::readFile (folder / "login", 100), "new");
    EXPECT_EQ (std::distance (fs::directory_iterator (folder.getPath()), {}), 2);
}

// The other half of the test below: holds a lock until its file is gone.
TEST (WindowsFileLock, HeldByAnotherProcess)
{
    // Set only in the process that KeepsOutASecondProcess starts. In an ordinary run it is empty,
    // and the test passes without doing anything.
    const auto file = getEnvironmentFolder (L"KORVEX_LOCK_TO_HOLD");

    if (file.empty())
        return;

    const platform::FileLock lock (file, 0ms);
    ASSERT_TRUE (lock.isLocked());
    // Tells the parent that the lock is taken, so it must come after the check above. The parent
    // removes the file to ask for the lock back, which ends the loop and, with the test's scope,
    // the lock.
    ASSERT_TRUE (platform::replaceFile (file.parent_path() / "held", "yes"));

    while (fs::exists (file.parent_path() / "held"))
        std::this_thread::sleep_for (10ms);
}

TEST (WindowsFileLock, KeepsOutASecondProcess)
{
    const support::ScratchFolder folder;
    const auto file = folder / "Gr\u00fc\u00dfe.lock";
    const auto child = support::startThisProgram ("WindowsFileLock.HeldByAnotherProcess", L"KORVEX_LOCK_TO_HOLD", file);
    ASSERT_NE (child, nullptr);

    // Waits at least 30 s (3000 times 10 ms) for the child to start and take the lock, and goes on
    // as soon as it has.
    for (int tries = 0; tries < 3000 && ! fs::exists (folder / "held"); ++tries)
        std::this_thread::sleep_for (10ms);

    ASSERT_TRUE (fs::exists (folder / "held"));
    EXPECT_FALSE (platform::FileLock (file, 200ms).isLocked());

    // The child notices the removal at its next look, up to some 10 ms later, and only then lets
    // go, so this lock is given time to wait where the one above had to fail.
    fs::remove (folder / "held");
    const platform::FileLock afterwards (file, 30s);
    EXPECT_TRUE (afterwards.isLocked());

    // Starts as a failure, so that an exit code that cannot be read does not pass. The wait comes
    // first because a process that still runs reports STILL_ACTIVE instead of its result.
    DWORD code = 1;
    EXPECT_EQ (WaitForSingleObject (child, 30000), WAIT_OBJECT_0);
    GetExitCodeProcess (child, &code);
    CloseHandle (child);
    EXPECT_EQ (code, 0u);
}

TEST (WindowsRandom, BytesDifferEachTime)
{
    std::set<std::uint64_t> numbers;

    for (int index = 0; index < 1000; ++index)
        numbers.insert (platform::getRandomNumber());

    // Starts as zeros: a fill that did nothing would count 4096 of the value 0, far over the limit
    // below.
    std::array<std::uint8_t, 4096> bytes {};
    platform::fillWithRandomBytes (bytes);
    std::array<int, 256> counts {};

    for (const auto byte : bytes)
        ++counts[byte];

    // A repeated number would leave the set smaller than 1000. For the bytes, 4096 / 256 gives 16
    // of each value with a standard deviation of about 4, so chance practically never reaches 48.
    EXPECT_EQ (numbers.size(), 1000u);
    EXPECT_LT (*std::ranges::max_element (counts), 48); // 16 expected for each value
}

TEST (WindowsSharedLibrary, LoadsBySystemNameAndByPathWithAnyLetters)
{
    EXPECT_EQ (platform::SharedLibrary::getFileName ("sqlcipher", "0"), "sqlcipher.dll");

    const platform::SharedLibrary system ("kernel32.dll");
    // Both start as null, and only the one whose name the library exports is called.
    DWORD (*getTickCount)() = nullptr;
    void (*missing)() = nullptr;
    ASSERT_TRUE (system.isLoaded());
    EXPECT_TRUE (system.bind (getTickCount, "GetTickCount"));
    EXPECT_FALSE (system.bind (missing, "NoSuchFunction"));
    EXPECT_GT (getTickCount(), 0u);

    EXPECT_FALSE (platform::SharedLibrary ("no-such-library.dll").isLoaded());

    // A program is a module too: this one, copied into a folder whose name is not ASCII, loads by its path.
    const support::ScratchFolder folder;
    const auto copy = folder / L"J\u00fcrgen \u00d8lsen" / "copy.dll";
    fs::create_directories (copy.parent_path());
    std::wstring program (32768, L'\0');
    // The call returns the length without the terminator, so resizing to it cuts off the unused
    // null characters, which would otherwise become part of the path.
    program.resize (GetModuleFileNameW (nullptr, program.data(), (DWORD) program.size()));
    fs::copy_file (program, copy);

    // Declared after the scratch folder and so destroyed before it: Windows refuses to delete the
    // file of a module that is still loaded.
    const platform::SharedLibrary byPath (copy);
    EXPECT_TRUE (byPath.isLoaded());
}

TEST (WindowsFolders, AUserNameWithOtherLettersWorks)
{
    if (! support::isRunAgain())
    {
        // Lives until the second run has ended, since that run creates its folders and files
        // inside it.
        const support::ScratchFolder folder;
        const auto profile = folder / L"J\u00fcrgen \u00d8lsen \u5c71\u7530";
        EXPECT_TRUE (support::passesWhenRunAgain (
            platform::BaseFolders { profile / "Documents", profile / "ProgramData", profile / "Public" }));
        return;
    }

    // In the second run the documents folder is the one handed over above, so its parent is the
    // profile folder with the unusual letters.
    const auto profile = platform::getBaseFolders().documents.parent_path();
    const auto resources = platform::getResourcesFolder();
    EXPECT_EQ (resources, profile / "ProgramData" / "Quillon" / "Korvex" / "Resources");
    ASSERT_TRUE (platform::createFolder (resources));

    const auto file = platform::joinNames (platform::getBaseFolders().documents, "Quillon/Korvex/Presets/Lead 1.json");
    ASSERT_TRUE (file);
    ASSERT_TRUE (platform::createFolder (file->parent_path()));
    EXPECT_TRUE (platform::replaceFile (*file, "{}", platform::Access::ownerOnly));
    EXPECT_EQ (platform::readFile (*file, 10), "{}");
    // Five steps up from the file: Presets, Korvex, Quillon, Documents, and then the profile
    // folder, whose name must come back as the same UTF-8 bytes.
    EXPECT_EQ (
        platform::toUtf8 (file->parent_path().parent_path().parent_path().parent_path().parent_path().filename()),
        "J\xc3\xbcrgen \xc3\x98lsen \xe5\xb1\xb1\xe7\x94\xb0");
    EXPECT_TRUE (platform::FileLock (resources / "lock", 0ms).isLocked());
}
#endif
