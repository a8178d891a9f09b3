/*
 * Checks how file names are joined, files replaced and read, locks held and standard folders
 * found, using scratch folders on the real file system. Several tests end by counting the entries
 * of their folder, which reveals temporary files left behind as well as names that ended up
 * elsewhere. The failure tests provoke real refusals by the system and need POSIX, as does the
 * test of the home folder.
 */
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/SafeNames.h"
#include "support/FileSizeLimit.h"
#include "support/RefusedFolder.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <thread>

namespace fs = std::filesystem;
using namespace std::literals;

namespace
{
long countEntries (const fs::path& folder)
{
    return std::distance (fs::recursive_directory_iterator (folder), {});
}
} // namespace

TEST (SafeNames, HostileNamesGiveNoPath)
{
    // The sv suffix keeps the zero byte in the last name; as a plain literal it would end there
    // and pass for the harmless name a.
    for (const auto name :
         { ""sv, "."sv, ".."sv, "../x"sv, "/etc/passwd"sv, "a/b"sv, "a\\b"sv, "C:x"sv, "a\nb"sv, "a\0b"sv })
        EXPECT_FALSE (platform::joinName ("/base", name)) << name;

    for (const auto names : { "", "/", "/a", "a//b", "a/../b", "a/./b", "a/..", "a/b\\c" })
        EXPECT_FALSE (platform::joinNames ("/base", names)) << names;

    // One trailing slash is accepted and dropped, whereas a leading or doubled one is refused
    // above.
    EXPECT_EQ (platform::joinNames ("/base", "a/b c/"), "/base/a/b c");
}

TEST (SafeNames, OddNamesStayDirectChildren)
{
    const support::ScratchFolder folder;
    const std::vector<std::string> names { "~", "~root", "Lead 1.5", "...x", "$(id)", "-rf", "Gr\xc3\xbc\xc3\x9f" };

    for (const auto& name : names)
    {
        const auto file = platform::joinName (folder.getPath(), name).value();
        EXPECT_EQ (platform::toUtf8 (file.filename()), name);
        EXPECT_TRUE (platform::replaceFile (file, name));
    }

    // The count is recursive, so it would also show a name that had created a subfolder. Equality
    // means one file for each name, with none merged or misplaced.
    EXPECT_EQ (countEntries (folder.getPath()), std::ssize (names));
}

TEST (Files, ReplacementIsReadBackWithinItsLimitAndCanBePrivate)
{
    const support::ScratchFolder folder;
    const auto file = folder / "login";

    ASSERT_TRUE (platform::replaceFile (file, "old"));
    ASSERT_TRUE (platform::replaceFile (file, "n\0ew"sv, platform::Access::ownerOnly));
    // Succeeds on an existing file and must change neither its content nor its access, which the
    // checks below still find as the second write left them.
    ASSERT_TRUE (platform::createFileIfMissing (file, platform::Access::ordinary));

    // The limit is inclusive: four bytes pass with a limit of 4, but with 3 the read fails instead
    // of returning a shortened text.
    EXPECT_EQ (platform::readFile (file, 4), "n\0ew"s);
#ifndef _WIN32 // Windows keeps the owner's rights in an access list, which the Windows tests read.
    EXPECT_EQ (fs::status (file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_FALSE (platform::readFile (file, 3));
    EXPECT_FALSE (platform::readFile (folder.getPath(), 1 << 20));
}

#ifndef _WIN32 // A file's greatest size is a limit of POSIX processes.
TEST (Files, AWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    const support::ScratchFolder folder;
    ASSERT_TRUE (platform::replaceFile (folder / "preset", "old"));

    // The lambda is called on the spot, so the size limit's lifetime ends before the checks run.
    const auto wasReplaced = [&]
    {
        const support::FileSizeLimit fullDisk (100);
        return platform::replaceFile (folder / "preset", std::string (1000, 'x'));
    }();

    EXPECT_FALSE (wasReplaced);
    EXPECT_EQ (platform::readFile (folder / "preset", 1000), "old");
    // A single entry shows that the failed attempt left no partial file beside the old one.
    EXPECT_EQ (countEntries (folder.getPath()), 1);
}

TEST (Files, AFailedWriteSaysWhatTheSystemReported)
{
    using platform::WriteFailure;
    const auto write = [] (const fs::path& file) { return platform::replaceFile (file, std::string (1000, 'x')); };
    const support::ScratchFolder folder;

    const auto tooLarge = [&]
    {
        const support::FileSizeLimit limit (100);
        return write (folder / "preset");
    }();

    EXPECT_EQ (tooLarge.failure, WriteFailure::fileTooLarge);
    EXPECT_EQ (tooLarge.error, std::errc::file_too_large);

    const std::pair<support::Refusal, WriteFailure> refusals[] {
        { support::Refusal::full, WriteFailure::noSpace },
        { support::Refusal::readOnly, WriteFailure::readOnly },
        { support::Refusal::denied, WriteFailure::accessDenied },
    };

    for (const auto& [refusal, expected] : refusals)
    {
        // The callback hands its result back as text, so the failure code travels as a number in a
        // string and is compared in that form.
        const auto failure = support::runWhereFolderRefuses (
            folder.getPath(), refusal, [&] { return std::to_string ((int) write (folder / "preset").failure); });
        EXPECT_EQ (failure, std::to_string ((int) expected));
    }

    // The same write succeeds once nothing refuses it, and the count covers the earlier failures
    // too: none of them left a file.
    EXPECT_TRUE (write (folder / "preset"));
    EXPECT_EQ (countEntries (folder.getPath()), 1);
}
#endif

TEST (FileLock, AdmitsOneHolderAndLeavesNoFile)
{
    const support::ScratchFolder folder;
    const auto file = folder / "lock";

    auto first = std::make_unique<platform::FileLock> (file, 0ms);
    ASSERT_TRUE (first->isLocked());
    // Waits its 150 ms in vain. The existence check after it makes sure that a failed attempt does
    // not remove the file of the holder.
    EXPECT_FALSE (platform::FileLock (file, 150ms).isLocked());
    EXPECT_TRUE (fs::exists (file));

    // The thread may ask before or after the release below; both must end in a lock, and the long
    // timeout allows for a slow machine. It is joined before the last check, since its own lock
    // file has to be gone by then.
    std::thread waiter ([&] { EXPECT_TRUE (platform::FileLock (file, 60s).isLocked()); });
    first.reset();
    waiter.join();
    EXPECT_FALSE (fs::exists (file));
}

#ifndef _WIN32
TEST (Folders, FollowTheHomeFolderAndTheDesktopsSettings)
{
    const support::ScratchHome home;
    EXPECT_EQ (platform::getBaseFolders().documents, home / "Documents");
    EXPECT_EQ (platform::getResourcesFolder(), home / ".local/share/Quillon/Korvex/Resources");

    ASSERT_TRUE (platform::createFolder (home / ".config"));
    ASSERT_TRUE (
        platform::replaceFile (home / ".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"));
    setenv ("XDG_DATA_HOME", "/data", 1);

    // The new values are seen within the same process, so the folders are worked out from the
    // current settings on each of these calls. $HOME in the settings file is expanded and the
    // comment line skipped.
    EXPECT_EQ (platform::getBaseFolders().documents, home / "Dokumente");
    EXPECT_EQ (platform::getBaseFolders().publicDocuments, "/data");
    // The environment belongs to the whole process, so a value left here would reach later tests.
    unsetenv ("XDG_DATA_HOME");

    EXPECT_EQ (platform::getModuleFolder(), support::getBuildFolder() / "bin");
}
#endif
