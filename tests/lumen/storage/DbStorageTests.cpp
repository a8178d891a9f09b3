/*
 * Runs the encrypted database against real files and checks that its text cannot be read from
 * disk, that an unusable file gives way to a new one, that a busy file is left alone and that a
 * failed commit changes nothing. The tests share a fixture with one scratch path and mostly open a
 * new DbStorage for what they read back, so the answer has passed through the file. Two tests have
 * a partner that runs in a second process; in an ordinary run the partners return without checking
 * anything.
 */
#include "lumen/storage/ConfigNamespaceCache.h"
#include "lumen/storage/DbStorage.h"

#include "platform/FileLock.h"
#include "platform/Files.h"
#include "support/ChildOutput.h"
#include "support/Environment.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchHome.h"
#include "support/SqliteLocks.h"
#include "support/WithoutSqlCipher.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

#ifdef _WIN32
// The plug-in carries SQLCipher inside; a connection without the passphrase reads a file as plain SQLite would.
#include <sqlcipher/sqlite3.h>
#else
#include <sqlite3.h>
#endif

#include <cstdlib>
#include <future>
#include <juce_core/juce_core.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;

constexpr auto heldVariable = "KORVEX_DATABASE_TO_HOLD";
constexpr auto holdingLine = "Holding the database";
constexpr auto otherProcessText = "written by another process";

struct Database : testing::Test
{
    const support::ScratchFolder scratch;
    // Nothing here creates the folder, so the first open has to. The members build on each other
    // in this order: scratch, file, path.
    const platform::Path file = scratch / "new folder" / ".dblm";
    const std::string path = platform::toUtf8 (file);
};
} // namespace

TEST_F (Database, KeepsHostileTextsAndStoresNothingInTheClear)
{
    const std::string user = "x'; DROP TABLE config_namespaces; --";
    // The temporary storage ends with this statement, so the read below opens the file anew.
    DbStorage (path).writeNamespace (user, "name", "plain text", true);

    EXPECT_EQ (DbStorage (path).readNamespace (user, "name"), "plain text");
    EXPECT_EQ (platform::readFile (file, 1 << 20).value().find ("plain text"), std::string::npos);
    EXPECT_FALSE (std::filesystem::exists (path + ".quillonlock"));
}

#if ! KORVEX_SANITIZED
TEST_F (Database, ThePlainSqliteOfAHostCannotReadIt)
{
    DbStorage (path).open();
    sqlite3* plain = nullptr;

    sqlite3_open (path.c_str(), &plain);
    // SQLite reads the file when the first statement runs, so the open above tells nothing yet. An
    // empty file would count as a valid empty database, so this error also shows that opening the
    // storage has written something.
    EXPECT_EQ (sqlite3_exec (plain, "SELECT * FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close (plain);
}
#endif

TEST_F (Database, AFileThatIsBeyondUseIsReplaced)
{
    // Swaps 64 bytes for 64 others, which keeps the file size and damages just the content.
    const auto overwrite = [this] (size_t position)
    {
        auto bytes = platform::readFile (file, 1 << 20).value();
        ASSERT_TRUE (platform::replaceFile (file, bytes.replace (position, 64, 64, 'x')));
    };

    // Three ways to be unusable: the first bytes, where SQLCipher keeps its salt; 64 of the last
    // 100 bytes, which leaves the start intact; and a sound database under another passphrase. The
    // last one removes the file first, since a wrong passphrase on the existing file would fail
    // instead of creating one.
    const std::function<void()> damages[] = {
        [&] { overwrite (0); },
        [&] { overwrite (std::filesystem::file_size (file) - 100); },
        [&]
        {
            std::filesystem::remove (file);
            SqlConnection (file, "another passphrase").execute ("CREATE TABLE t (c)");
        },
    };

    for (const auto& damage : damages)
    {
        // Writing again in each round puts an entry back after the previous replacement, so a
        // missing value below comes from this round's damage.
        DbStorage (path).writeNamespace ("user", "name", "{}", false);
        damage();
        EXPECT_FALSE (DbStorage (path).readNamespace ("user", "name").has_value());
    }
}

TEST_F (Database, ALockedFileSurvives)
{
    DbStorage otherProcess (path);
    {
        // The inner block ends the transaction before the read that follows it, which would
        // otherwise meet the same lock.
        const DbStorage::ExclusiveTransaction transaction (otherProcess);
        otherProcess.writeNamespace ("user", "name", "kept", false);
        // A busy file must lead to an exception and not to a replacement, or the entry written
        // above would be lost.
        EXPECT_THROW (DbStorage::create (path)->open(), std::runtime_error);
    }

    EXPECT_EQ (DbStorage::create (path)->readNamespace ("user", "name"), "kept");
}

// The other half of the test below: a second process that writes, and holds the database until it is told to let go.
TEST_F (Database, HeldByAnotherProcess)
{
    const auto held = juce::SystemStats::getEnvironmentVariable (heldVariable, {}).toStdString();

    if (held.empty())
        return;

    DbStorage storage (held);
    const DbStorage::ExclusiveTransaction transaction (storage);
    ASSERT_TRUE (transaction.began());
    storage.writeNamespace ("user", "name", otherProcessText, false);
    // The flush matters: the parent waits for this line on a pipe, and text left in a buffer would
    // keep both processes waiting.
    std::cout << holdingLine << std::endl;

    // A file beside the database is the signal to let go. The deadline ends this process even if
    // the signal never comes.
    const auto release = platform::toPath (held).parent_path() / "release";
    const auto deadline = std::chrono::steady_clock::now() + 60s;

    while (! std::filesystem::exists (release) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (10ms);
}

TEST_F (Database, AnotherProcessKeepsItOutWhileItHoldsItAndSharesWhatItWrote)
{
    DbStorage (path).writeNamespace ("user", "name", "before", false);

    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess other;
    // A child inherits the environment at its start, so the variable is set before and cleared
    // right after.
    support::setVariable (heldVariable, path);
    ASSERT_TRUE (other.start (juce::StringArray { program, "--gtest_filter=Database.HeldByAnotherProcess" }));
    support::setVariable (heldVariable, {});

    std::string output;

    // Reading single bytes stops exactly at the holding line, when the child has the lock. A read
    // that brings no byte means that the child will not get there, and fails the test.
    for (char next = 0; ! output.ends_with (holdingLine); output += next)
        ASSERT_EQ (other.readProcessOutput (&next, 1), 1) << output;

    EXPECT_THROW (DbStorage::create (path)->open(), std::runtime_error);
    ASSERT_TRUE (platform::replaceFile (file.parent_path() / "release", ""));

    ASSERT_TRUE (support::readUntilEnded (other, output, 60000)) << output;
    EXPECT_EQ (other.getExitCode(), 0u) << output;
    // An exit code of 0 is not enough, because a filter that matches no test also ends with it by
    // default.
    EXPECT_NE (output.find ("[  PASSED  ] 1 test"), std::string::npos) << output;

    EXPECT_EQ (DbStorage (path).readNamespace ("user", "name"), otherProcessText);
    EXPECT_FALSE (std::filesystem::exists (path + ".quillonlock"));
}

TEST_F (Database, AnOpenThatKeepsFailingEndsSoonAndLetsOtherProcessesOpenBetweenItsTries)
{
    DbStorage (path).open();
    const support::SqliteLockHolder otherProcess (file);
    ASSERT_TRUE (otherProcess.isHolding()) << otherProcess.getOutput();

    // A third process that opens meanwhile takes the lock of opening whenever it is free.
    std::atomic<bool> isOpening = true;
    std::atomic<int> numTimesLocked = 0;
    std::thread third (
        [&]
        {
            // The lock is a temporary that is released before the sleep, so this thread leaves the
            // file free between its attempts. With a wait of 0 ms an attempt gives up at once, and
            // a success adds 1.
            for (; isOpening; std::this_thread::sleep_for (10ms))
                numTimesLocked += platform::FileLock (platform::toPath (path + ".quillonlock"), 0ms).isLocked();
        });

    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW (DbStorage (path).open(), std::runtime_error);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    isOpening = false;
    // The thread has to be finished before the lock file is looked for, since it may still be
    // holding it.
    third.join();

    // Five tries that each find the file busy at once, and the pauses between them.
    EXPECT_LT (elapsed, 5s);
    EXPECT_GT (numTimesLocked, 0);
    EXPECT_FALSE (std::filesystem::exists (path + ".quillonlock"));
}

TEST_F (Database, TransactionsOfTwoThreadsDoNotMix)
{
    DbStorage storage (path);

    const auto countUp = [&storage]
    {
        for (int i = 0; i < 20; ++i)
        {
            // Reading and writing back form one transaction. If both threads read 5 and both wrote
            // 6, one step would be lost and the end count would fall short of 2 x 20 = 40.
            const DbStorage::ExclusiveTransaction transaction (storage);
            const auto count = std::stoi (storage.readNamespace ("user", "count").value_or ("0"));
            storage.writeNamespace ("user", "count", std::to_string (count + 1), false);
        }
    };

    auto other = std::async (std::launch::async, countUp);
    countUp();
    other.get();

    EXPECT_EQ (DbStorage (path).readNamespace ("user", "count"), "40");
}

#ifndef _WIN32
TEST_F (Database, ACommitThatTheDiskRefusesFailsAndStoresNothing)
{
    ConfigNamespaceCache favourites ("favourites", "user");
    favourites.setItem ("small", true, 1);
    DbStorage (path).writeNamespace ("user", "favourites", favourites.itemsToJson().dump(), false);
    const auto before = DbStorage (path).readNamespace ("user", "favourites");

    // Room for some of the new pages, or for the journal, but not for all.
    for (const auto room : { 100, 5000, 20000 })
    {
        // The text has 30000 characters, more than the largest room of 20000 bytes, so the write
        // cannot fit in any round.
        favourites.setItem ("large", std::string (30000, 'x'), room);
        {
            DbStorage storage (path);
            // The limit ends with this block, before the comparison below opens the database
            // again.
            const support::FileSizeLimit fullDisk (std::filesystem::file_size (file) + room);
            EXPECT_THROW (favourites.mergeWithDatabase (storage), SqlError) << room;
        }

        EXPECT_EQ (DbStorage (path).readNamespace ("user", "favourites"), before) << room;
    }

    // Nothing stays locked, and with room the same write is stored.
    DbStorage storage (path);
    favourites.mergeWithDatabase (storage);
    EXPECT_NE (DbStorage (path).readNamespace ("user", "favourites").value_or ("").find ("xxx"), std::string::npos);
}

// The other half of the test below: a process whose system has no SQLCipher that it can load.
TEST_F (Database, OpenedWithoutSqlCipher)
{
    if (! support::runsWithoutSqlCipher())
        return;

    EXPECT_EQ (DbStorage::create (path), nullptr);
    // The second call is there for the parent test, which checks that the message was printed a
    // single time.
    EXPECT_EQ (DbStorage::create (path), nullptr);
    EXPECT_THROW (SqlConnection (file, "passphrase"), SqlError);
}

TEST_F (Database, WithoutAUsableSqlCipherItSaysSoOnceAndOpensNothing)
{
    // The file that the loader found for the library the build names, loaded while the database is open.
    DbStorage storage (path);
    storage.writeNamespace ("user", "name", "kept", false);
    ASSERT_FALSE (support::findLoadedSqlCipher().empty());

    // A second process, where that file is empty, tells what it could not load.
    const auto errors = support::runWithoutSqlCipher ("Database.OpenedWithoutSqlCipher", true);

    // Once, naming the library by the name under which the loader knows the one that this process loaded.
    const std::string said = "SQLCipher (";
    const auto at = errors.find (said);
    ASSERT_NE (at, std::string::npos) << errors;
    EXPECT_EQ (errors.find (said, at + 1), std::string::npos) << errors;

    // Cuts out what stands between the brackets. With the text found at 10, its 11 characters end
    // at 21; a closing bracket at 30 then gives a name of 9 characters.
    const auto name = errors.substr (at + said.size(), errors.find (')', at) - at - said.size());
    // RTLD_NOLOAD yields a handle only for a library that is already loaded, so a wrong name gives
    // null and loads nothing. The handle adds a reference, which dlclose gives back.
    auto* const known = dlopen (name.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE (known, nullptr) << name;
    if (known != nullptr)
        dlclose (known);

    EXPECT_NE (errors.find ("cannot be loaded"), std::string::npos) << errors;
    EXPECT_EQ (storage.readNamespace ("user", "name"), "kept");
}
#endif
