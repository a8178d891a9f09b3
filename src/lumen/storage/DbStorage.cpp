/*
 * Runs every statement on the local database through one connection that is opened on demand,
 * guarded by a recursive mutex. Opening takes a lock file against other processes first and the
 * mutex second, then checks the schema and the file's integrity before the connection is
 * published. Statements pass through execute(), which opens the file if need be. A transaction
 * keeps the mutex from its beginning until its guard is destroyed, so calls made by the same
 * thread in between join it while other threads wait.
 */
#include "lumen/storage/DbStorage.h"

#include "LumenBuildSettings.h"
#include "halden/juce_ext/net/RequestCanceller.h"
#include "lumen/storage/DbSchema.h"
#include "lumen/support/SharedInstance.h"
#include "lumen/support/Workers.h"
#include "platform/FileLock.h"
#include "platform/Files.h"
#include "platform/System.h"

#include <iostream>

namespace
{
using namespace std::chrono_literals;

constexpr int maximumTries = 5;
constexpr int openPauseMs = 200;
constexpr int transactionPauseMs = 1000;
constexpr auto lockFileTimeout = 20s;
constexpr int lockFileStepMs = 100;

// On Windows the database lies in the public Documents, and all users of the machine share it.
constexpr auto databaseAccess =
    platform::thisSystem == platform::System::windows ? platform::Access::ordinary : platform::Access::ownerOnly;

// In the order of toValues() and toEntry().
constexpr auto entryColumns = "mUserEmail, mTotalUsec, mSamplerate, mTotalNumSamples, mPluginInstanceId, "
                              "mInitialTstamp, mLastCallTstamp, mEntryState, mUsageEntitiesJson, mUsageSignature, "
                              "mSystemInformationWrapperType, mSystemInformationOsType, mSystemInformationHostType";
// One mark for each of the 13 names in entryColumns; a new column needs a mark here, a value in
// toValues() and a shifted index in toEntry().
constexpr auto entryMarks = "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
constexpr auto closedEntriesOfAccount = " FROM extended_report WHERE mUserEmail = ? AND mEntryState = 2";

std::vector<SqlConnection::Value> toValues (const ExtendedReportEntry& entry)
{
    return { entry.accountIdentity,     entry.totalMicroseconds,
             entry.sampleRate,          entry.totalNumSamples,
             entry.pluginInstanceId,    entry.initialTimestampMs,
             entry.lastCallTimestampMs, static_cast<std::int64_t> (entry.state),
             entry.usage.entitiesJson,  entry.usage.signature,
             entry.system.wrapperType,  entry.system.osType,
             entry.system.hostType };
}

ExtendedReportEntry toEntry (const SqlConnection::Row& row)
{
    const auto getInt = [&row] (size_t column) { return static_cast<int> (row.getInteger (column)); };

    // Columns 0 to 12 follow entryColumns, and 13 is the mPrimaryId that getClosedEntries()
    // appends to its SELECT. Sample counts, timestamps and the id stay 64 bits wide; the other
    // numbers are narrowed to int.
    return { .accountIdentity = row.getText (0),
             .totalMicroseconds = getInt (1),
             .sampleRate = getInt (2),
             .totalNumSamples = row.getInteger (3),
             .pluginInstanceId = getInt (4),
             .initialTimestampMs = row.getInteger (5),
             .lastCallTimestampMs = row.getInteger (6),
             .state = static_cast<ExtendedReportEntry::State> (getInt (7)),
             .usage = { row.getText (8), row.getText (9) },
             .system = { getInt (10), getInt (11), getInt (12) },
             .primaryId = row.getInteger (13) };
}

/** Only one process at a time opens the database, so that none deletes a file that another is creating. */
std::unique_ptr<platform::FileLock> lockForOpening (platform::Path file, std::chrono::steady_clock::time_point deadline)
{
    // The path is a copy, so the suffix names a sibling of the database file and leaves the
    // caller's path alone.
    file += ".quillonlock";

    // A worker that is asked to exit, as when the last instance goes, takes the lock only if it is free.
    const auto exiting = [] { return Halden::juce_ext::currentWorkerShouldExit(); };

    // Each try waits where a request to exit cuts the wait short.
    for (;; pauseWorker (lockFileStepMs))
    {
        // The lock is tried before the deadline is looked at, so even a deadline that has already
        // passed, as execute() gives, allows one try.
        if (auto lock = std::make_unique<platform::FileLock> (file, 0ms); lock->isLocked())
            return lock;

        if (std::chrono::steady_clock::now() >= deadline || exiting())
            throw std::runtime_error ("Failed to acquire file lock");
    }
}
} // namespace

std::shared_ptr<DbStorage> DbStorage::create (const std::string& path)
{
    if (path.empty() || ! SqlConnection::isAvailable())
        return nullptr;

    std::shared_ptr<DbStorage> storage;
    runAndPrintErrors ([&] { storage = SharedInstance<DbStorage>::obtain (path); });
    return storage;
}

DbStorage::DbStorage (const std::string& path) : file (platform::toPath (path)) {}

void DbStorage::open()
{
    // Set once for all tries: if the first spends the whole 20 s waiting, each later one gets a
    // single attempt at the lock file.
    const auto lockDeadline = Clock::now() + lockFileTimeout;
    runWithRetriesAndExceptionHandling ([&] { openOnce (lockDeadline); }, openPauseMs, "DbStorage-open");
}

std::unique_lock<std::recursive_mutex> DbStorage::lockConnection()
{
    // Called before the mutex is taken, so the observer also hears of a call that is about to
    // block.
    if (const auto observer = callObserver.load())
        observer();

    return std::unique_lock (mutex);
}

void DbStorage::openOnce (Clock::time_point lockDeadline)
{
    // The mutex is released again at the end of this check, ahead of the slow steps below. When
    // execute() is the caller, its own hold on the recursive mutex remains.
    if (const auto lock = lockConnection(); connection != nullptr)
        return;

    // Asked before the lock, which would be waited for in vain in a folder that cannot be written.
    if (! file.is_absolute() || ! platform::createFolder (file.parent_path())
        || ! juce::File (platform::toUtf8 (file.parent_path())).hasWriteAccess())
        throw std::runtime_error ("Failed to create db file: " + platform::toUtf8 (file));

    // Waited for without the connection's lock, so that no other thread of this process waits behind it: the lock
    // keeps out this process's other openers as well.
    const auto opening = lockForOpening (file, lockDeadline);
    const auto lock = lockConnection();

    // Checked again, because another thread may have opened the file while this one waited for the
    // lock file.
    if (connection == nullptr)
        openOrRepair();
}

void DbStorage::openOrRepair()
{
    try
    {
        openFile();
    }
    catch (const SqlError& error)
    {
        // Only damage justifies deleting the file and the rows in it. A busy file or a full disk
        // goes back to the retry loop with the data untouched.
        if (! error.meansDamage())
            throw;

        std::cout << error.what() << " - Trying to delete database file" << std::endl;

        // By now openFile() has unwound and destroyed its connection, so this object no longer has
        // the file open. A false result without an error code, meaning there was no file to
        // remove, also counts as failure.
        if (std::error_code failure; ! std::filesystem::remove (file, failure))
            throw std::runtime_error ("Failed to remove db file: " + platform::toUtf8 (file));

        openFile();
    }
}

void DbStorage::openFile()
{
    if (! platform::createFileIfMissing (file, databaseAccess))
        throw std::runtime_error ("Failed to create db file: " + platform::toUtf8 (file));

    // Becomes the shared connection only after both checks pass. If either throws, the member
    // stays null and the next try starts from the beginning.
    auto candidate = std::make_unique<SqlConnection> (file, LumenBuildSettings::databasePassphrase);
    DbSchema::synchronise (*candidate);
    DbSchema::checkIntegrity (*candidate);
    connection = std::move (candidate);
}

void DbStorage::writeEntry (ExtendedReportEntry& entry)
{
    // Held across the insert and the reading of its row id, or another thread's insert could slip
    // in between and this entry would get the wrong id.
    const auto lock = lockConnection();
    const std::string columns = entryColumns;
    auto values = toValues (entry);

    if (entry.primaryId == ExtendedReportEntry::notStored)
    {
        execute ("INSERT INTO extended_report (" + columns + ") VALUES (" + entryMarks + ")", values);
        entry.primaryId = connection->getLastInsertedRowId();
        return;
    }

    values.emplace_back (entry.primaryId);
    // The id fills the 14th mark. REPLACE removes the row with that id and inserts the new one, so
    // an entry whose row has gone is stored again under its old id.
    execute ("REPLACE INTO extended_report (" + columns + ", mPrimaryId) VALUES (" + entryMarks + ", ?)", values);
}

void DbStorage::removeEntry (std::int64_t primaryId)
{
    execute ("DELETE FROM extended_report WHERE mPrimaryId = ?", { primaryId });
}

int DbStorage::countClosedEntries (const std::string& accountIdentity)
{
    const auto rows = execute (std::string ("SELECT COUNT(*)") + closedEntriesOfAccount, { accountIdentity });
    return static_cast<int> (rows.at (0).getInteger (0));
}

std::vector<ExtendedReportEntry> DbStorage::getClosedEntries (const std::string& accountIdentity, int limit)
{
    // Without an ORDER BY, which entries fall within the limit is up to SQLite.
    const auto sql = std::string ("SELECT ") + entryColumns + ", mPrimaryId" + closedEntriesOfAccount + " LIMIT ?";
    std::vector<ExtendedReportEntry> entries;

    for (const auto& row : execute (sql, { accountIdentity, limit }))
        entries.push_back (toEntry (row));

    return entries;
}

std::optional<std::string> DbStorage::readNamespace (const std::string& user, const std::string& name)
{
    const auto rows =
        execute ("SELECT mItems FROM config_namespaces WHERE mUserId = ? AND mNamespace = ?", { user, name });
    // Nothing means that there is no row; a row with an empty text still gives a value.
    return rows.empty() ? std::nullopt : std::optional (rows.front().getText (0));
}

void DbStorage::writeNamespace (const std::string& user, const std::string& name, const std::string& itemsJson,
                                bool dirty)
{
    // The table's primary key is user and namespace together, so this overwrites that pair's row
    // or creates it.
    execute ("REPLACE INTO config_namespaces (mNamespace, mItems, mUserId, mDirty) VALUES (?, ?, ?, ?)",
             { name, itemsJson, user, dirty ? 1 : 0 });
}

std::vector<SqlConnection::Row> DbStorage::execute (const std::string& sql,
                                                    const std::vector<SqlConnection::Value>& values)
{
    // Recursive, since callers such as writeEntry() and an open transaction already hold it on
    // this thread.
    const auto lock = lockConnection();

    // One try, with no wait for another process that opens: the caller's own tries come back here.
    if (connection == nullptr)
        openOnce (Clock::now());

    return connection->execute (sql, values);
}

void DbStorage::commit()
{
    const auto lock = lockConnection();

    try
    {
        execute ("COMMIT");
    }
    catch (const SqlError&)
    {
        // SQLite often rolls back by itself here; what it leaves open would keep every other process out.
        if (connection->isInTransaction())
            runAndPrintErrors ([this] { execute ("ROLLBACK"); });

        // The original error goes on to the caller even if the rollback failed too.
        throw;
    }
}

void DbStorage::closeTransactionIfOpen() noexcept
{
    // Reached from a destructor, where an escaping exception would end the process.
    try
    {
        if (connection != nullptr && connection->isInTransaction())
            commit();
    }
    catch (const std::exception& error)
    {
        std::cout << "Exception in closeTransactionIfOpen: " << error.what() << std::endl;
    }
}

// Failure to begin is reported through began(), which callers check before they rely on the
// transaction.
DbStorage::ExclusiveTransaction::ExclusiveTransaction (DbStorage& database) : storage (database)
{
    const auto begin = [this]
    {
        // Local to the try: a failed BEGIN releases the mutex, and other threads can use the
        // connection during the pause. Only success moves it into the guard.
        auto attempt = storage.lockConnection();

        // What an earlier ending failed to close is undone first; never a transaction that this thread holds.
        if (storage.numGuards == 0 && storage.connection != nullptr && storage.connection->isInTransaction())
            storage.execute ("ROLLBACK");

        try
        {
            storage.execute ("BEGIN EXCLUSIVE TRANSACTION");
        }
        catch (const SqlError& error)
        {
            failure = error;
            throw;
        }

        failure.reset();
        ++storage.numGuards;
        isOpen = true;
        lock = std::move (attempt);
    };

    runAndPrintErrors (
        [&]
        {
            runWithRetriesAndExceptionHandling (begin, transactionPauseMs,
                                                "ExclusiveTransaction-begin_exclusive_transaction");
        });
}

DbStorage::ExclusiveTransaction::~ExclusiveTransaction()
{
    // The body runs before the lock member is destroyed, so this late commit still happens under
    // the mutex.
    if (std::exchange (isOpen, false))
    {
        --storage.numGuards;
        storage.closeTransactionIfOpen();
    }
}

void DbStorage::ExclusiveTransaction::commit()
{
    // Cleared before the attempt, so the destructor does not commit again after a failure. A
    // second call, or one on a transaction that never began, throws here.
    if (! std::exchange (isOpen, false))
        throw std::runtime_error ("The local database stayed locked");

    // Lowered first: should the ending fail and leave the transaction open, the next guard finds
    // zero and rolls it back.
    --storage.numGuards;
    storage.commit();
}

void runWithRetriesAndExceptionHandling (const std::function<void()>& action, int pauseMs, const std::string& name)
{
    for (int tries = 0; tries < maximumTries; ++tries)
    {
        try
        {
            return action();
        }
        catch (const std::exception& error)
        {
            std::cout << "Exception in runWithRetriesAndExceptionHandling (" << name << "): " << error.what()
                      << std::endl;
            // Pauses after the last failure as well, so five failures at 200 ms ask for 1000 ms in
            // all.
            pauseWorker (pauseMs);
        }
    }

    // Carries only the action's name; the causes have been printed, and a caller that needs one
    // must record it itself, as ExclusiveTransaction does.
    throw std::runtime_error ("runWithRetriesAndExceptionHandling (" + name + ") failed");
}
