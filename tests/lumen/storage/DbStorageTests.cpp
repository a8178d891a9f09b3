#include "lumen/storage/DbStorage.h"

#include "platform/Files.h"
#include "support/ScratchHome.h"

#include <sqlite3.h>

#include <future>

namespace
{
struct Database : testing::Test
{
    const support::ScratchFolder scratch;
    const platform::Path file = scratch / "new folder" / ".dblm";
    const std::string path = platform::toUtf8 (file);
};
} // namespace

TEST_F (Database, KeepsHostileTextsAndStoresNothingInTheClear)
{
    const std::string user = "x'; DROP TABLE config_namespaces; --";
    DbStorage (path).writeNamespace (user, "name", "plain text", true);

    EXPECT_EQ (DbStorage (path).readNamespace (user, "name"), "plain text");
    EXPECT_EQ (platform::readFile (file, 1 << 20).value().find ("plain text"), std::string::npos);
    EXPECT_FALSE (std::filesystem::exists (path + ".quillonlock"));
}

#if ! KORVEX_SANITIZED
TEST_F (Database, ThePlainSqliteOfAHostCannotReadIt)
{
    const DbStorage storage (path);
    sqlite3* plain = nullptr;

    sqlite3_open (path.c_str(), &plain);
    EXPECT_EQ (sqlite3_exec (plain, "SELECT * FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close (plain);
}
#endif

TEST_F (Database, AFileThatIsBeyondUseIsReplaced)
{
    const auto overwrite = [this] (size_t position)
    {
        auto bytes = platform::readFile (file, 1 << 20).value();
        ASSERT_TRUE (platform::replaceFile (file, bytes.replace (position, 64, 64, 'x')));
    };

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
        DbStorage (path).writeNamespace ("user", "name", "{}", false);
        damage();
        EXPECT_FALSE (DbStorage (path).readNamespace ("user", "name").has_value());
    }
}

TEST_F (Database, ALockedFileSurvives)
{
    DbStorage otherProcess (path);
    {
        const DbStorage::ExclusiveTransaction transaction (otherProcess);
        otherProcess.writeNamespace ("user", "name", "kept", false);
        EXPECT_EQ (DbStorage::create (path), nullptr);
    }

    EXPECT_EQ (DbStorage::create (path)->readNamespace ("user", "name"), "kept");
}

TEST_F (Database, TransactionsOfTwoThreadsDoNotMix)
{
    DbStorage storage (path);

    const auto countUp = [&storage]
    {
        for (int i = 0; i < 20; ++i)
        {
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
