#pragma once

#include "lumen/storage/SqlConnection.h"
#include "lumen/usage/UsageRecords.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

/** The encrypted local database: usage entries until they are uploaded, and each user's namespaces.

    All threads share one connection behind one lock, and nobody holds that lock across a web request.
    Other processes use the same file, so any operation may throw an SqlError because it is busy. Until the file has
    been opened, every operation first tries once to open it, and throws when it cannot: none waits for long.
*/
class DbStorage
{
public:
    /** The process-wide instance, or null for no path or without SQLCipher. It opens nothing, so that it can be made on
        a host's thread. */
    static std::shared_ptr<DbStorage> create (const std::string& path);

    /** Opens nothing yet. */
    explicit DbStorage (const std::string& path);

    /** Opens or creates the file, and replaces one that is damaged or no database, in a few tries. Each holds the lock
        that keeps other processes from opening at the same time only while it tries, and all of them wait at most
        20 s for that lock. Throws when every try has failed. Does nothing once the file is open.
    */
    void open();

    /** For tests: called on the calling thread as anything here is about to use the file or wait for it. */
    using CallObserver = void (*)();
    static void setCallObserver (CallObserver observer) noexcept { callObserver = observer; }

    /** Keeps other threads and processes out while it lives. */
    class ExclusiveTransaction
    {
    public:
        explicit ExclusiveTransaction (DbStorage& storage);

        /** Commits what commit() has not, and says nothing of a failure. */
        ~ExclusiveTransaction();

        /** False when another process kept the file locked through every try. */
        bool began() const noexcept { return lock.owns_lock(); }

        /** When it has not begun, the database's error of the last try, if it gave one. */
        const std::optional<SqlError>& getFailure() const noexcept { return failure; }

        /** Stores the writes, or throws: then none of them is stored, as when the disk is full. */
        void commit();

    private:
        DbStorage& storage;
        std::unique_lock<std::recursive_mutex> lock;
        bool isOpen = false;
        std::optional<SqlError> failure;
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
    using Clock = std::chrono::steady_clock;

    std::unique_lock<std::recursive_mutex> lockConnection();
    void openOnce (Clock::time_point lockDeadline);
    void openOrRepair();
    void openFile();
    void closeTransactionIfOpen() noexcept;
    void commit();
    std::vector<SqlConnection::Row> execute (const std::string& sql,
                                             const std::vector<SqlConnection::Value>& values = {});

    const platform::Path file;
    std::recursive_mutex mutex;
    std::unique_ptr<SqlConnection> connection;
    int numGuards = 0; // transactions begun and not yet closed, under the mutex

    static inline std::atomic<CallObserver> callObserver { nullptr };
};

/** Tries an action up to five times, printing each exception and pausing after it. Throws when all have failed. */
void runWithRetriesAndExceptionHandling (const std::function<void()>& action, int pauseMs, const std::string& name);
