#pragma once

#include "lumen/storage/SqlConnection.h"
#include "lumen/usage/UsageRecords.h"

#include <functional>
#include <mutex>
#include <optional>

/** The encrypted local database: usage entries until they are uploaded, and each user's namespaces.

    All threads share one connection behind one lock, and nobody holds that lock across a web request.
    Other processes use the same file, so any operation may throw an SqlError because it is busy.
*/
class DbStorage
{
public:
    /** The process-wide instance. Null, with the reason printed, when the database cannot be opened. */
    static std::shared_ptr<DbStorage> create (const std::string& path);

    /** Opens or creates the file, and replaces one that is damaged or no database. Throws when that fails. */
    explicit DbStorage (const std::string& path);

    /** Keeps other threads and processes out while it lives. */
    class ExclusiveTransaction
    {
    public:
        explicit ExclusiveTransaction (DbStorage& storage);

        /** Commits what commit() has not, and says nothing of a failure. */
        ~ExclusiveTransaction();

        /** False when another process kept the file locked through every try. */
        bool began() const noexcept { return lock.owns_lock(); }

        /** Stores the writes, or throws: then none of them is stored, as when the disk is full. */
        void commit();

    private:
        DbStorage& storage;
        std::unique_lock<std::recursive_mutex> lock;
        bool isOpen = false;
    };

    const platform::Path& getFile() const noexcept { return file; }

    /** Inserts an entry that has no primary id yet and gives it one; updates any other. */
    void writeEntry (ExtendedReportEntry& entry);
    void removeEntry (std::int64_t primaryId);
    int countClosedEntries (const std::string& accountIdentity);
    std::vector<ExtendedReportEntry> getClosedEntries (const std::string& accountIdentity, int limit);

    std::optional<std::string> readNamespace (const std::string& user, const std::string& name);
    void writeNamespace (const std::string& user, const std::string& name, const std::string& itemsJson, bool dirty);

private:
    void openOrRepair();
    void open();
    void closeTransactionIfOpen() noexcept;
    void commit();
    std::vector<SqlConnection::Row> execute (const std::string& sql,
                                             const std::vector<SqlConnection::Value>& values = {});

    const platform::Path file;
    std::recursive_mutex mutex;
    std::unique_ptr<SqlConnection> connection;
    int numGuards = 0; // transactions begun and not yet closed, under the mutex
};

/** Tries an action up to five times, printing each exception and pausing after it. Throws when all have failed. */
void runWithRetriesAndExceptionHandling (const std::function<void()>& action, int pauseMs, const std::string& name);
