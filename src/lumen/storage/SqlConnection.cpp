/*
 * Runs SQL on an encrypted database through a table of SQLite function pointers, filled once per
 * process either from linked symbols or from a library loaded at run time. A connection first
 * obtains that table, then opens the file, then sets the key, and a failure at any of these steps
 * throws. execute prepares, binds, steps and finalises one statement, and returns its rows as
 * text. check turns a failing result code into an SqlError with the connection's own message.
 */
#include "lumen/storage/SqlConnection.h"

#include "platform/SharedLibrary.h"

#include <atomic>
#include <cstdlib>
#include <iostream>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#if KORVEX_LINKED_SQLCIPHER
#include <sqlcipher/sqlite3.h>
#endif

namespace
{
constexpr int okCode = 0, errorCode = 1, rowCode = 100, doneCode = 101;
constexpr int readWriteOrCreate = 0x2 | 0x4;
} // namespace

/** The entry points of SQLite's C interface that we call. */
struct SqlConnection::Library
{
#if KORVEX_LINKED_SQLCIPHER
    // Linked in where the plug-in must carry its libraries inside it, as on Windows.
    Library()
    {
        link (open, sqlite3_open_v2);
        link (close, sqlite3_close);
        link (setKey, sqlite3_key_v2);
        link (describeError, sqlite3_errmsg);
        link (prepare, sqlite3_prepare_v2);
        link (finalise, sqlite3_finalize);
        link (step, sqlite3_step);
        link (bindInteger, sqlite3_bind_int64);
        link (bindText, sqlite3_bind_text);
        link (countColumns, sqlite3_column_count);
        link (getColumn, sqlite3_column_text);
        link (getLastRowId, sqlite3_last_insert_rowid);
        link (isAutocommit, sqlite3_get_autocommit);
    }

    /** The library's handles are its own types, which these pointers take as void*. */
    template <typename Pointer, typename Function>
    static void link (Pointer*& pointer, Function* function)
    {
        pointer = reinterpret_cast<Pointer*> (reinterpret_cast<void (*)()> (function));
    }
#else
    // Under the name by which the system's loader knows the SQLCipher that the build found.
    Library()
    {
        const auto bind = [this] (auto*& function, const char* name)
        {
            if (! module.bind (function, name) && problem.empty())
                problem = "SQLCipher (" KORVEX_SQLCIPHER_LIBRARY ") has no " + std::string (name);
        };

        // Tested before the binds, as the first problem is the one that is kept: a missing library
        // is then reported as such, not as a missing function.
        if (! module.isLoaded())
            problem = "SQLCipher (" KORVEX_SQLCIPHER_LIBRARY ") is not installed or cannot be loaded";

        bind (open, "sqlite3_open_v2");
        bind (close, "sqlite3_close");
        bind (setKey, "sqlite3_key_v2");
        bind (describeError, "sqlite3_errmsg");
        bind (prepare, "sqlite3_prepare_v2");
        bind (finalise, "sqlite3_finalize");
        bind (step, "sqlite3_step");
        bind (bindInteger, "sqlite3_bind_int64");
        bind (bindText, "sqlite3_bind_text");
        bind (countColumns, "sqlite3_column_count");
        bind (getColumn, "sqlite3_column_text");
        bind (getLastRowId, "sqlite3_last_insert_rowid");
        bind (isAutocommit, "sqlite3_get_autocommit");

        if (! problem.empty())
        {
            problem += ": the plug-in keeps no local database";
            std::cerr << problem << std::endl;
        }
    }

    platform::SharedLibrary module { KORVEX_SQLCIPHER_LIBRARY };
#endif

    /** Loaded once for the process and never unloaded, as a connection may still close while static objects are
        destroyed. A library that cannot be used is said once, on standard error, and every connection fails with the
        same text. */
    static const Library& get()
    {
        // Initialising a local static is thread-safe, so concurrent first callers build one table.
        // It is kept even when loading fails, and the test below then throws on each call without
        // a new attempt to load.
        static const Library& library = []() -> const Library&
        {
            const auto* made = new Library();
#ifdef __SANITIZE_ADDRESS__
            // Kept on purpose, also where a host unloads the plug-in, which leaves nothing that the leak check sees
            // pointing to it.
            __lsan_ignore_object (made);
#endif
            return *made;
        }();

        if (! library.problem.empty())
            throw SqlError (errorCode, library.problem);

        return library;
    }

    std::string problem;

    int (*open) (const char* path, void** database, int flags, const char* fileSystem) = nullptr;
    int (*close) (void* database) = nullptr;
    int (*setKey) (void* database, const char* schema, const void* key, int length) = nullptr;
    const char* (*describeError) (void* database) = nullptr;
    int (*prepare) (void* database, const char* sql, int length, void** statement, const char** rest) = nullptr;
    int (*finalise) (void* statement) = nullptr;
    int (*step) (void* statement) = nullptr;
    int (*bindInteger) (void* statement, int index, long long value) = nullptr;
    int (*bindText) (void* statement, int index, const char* text, int length, void (*release) (void*)) = nullptr;
    int (*countColumns) (void* statement) = nullptr;
    const unsigned char* (*getColumn) (void* statement, int column) = nullptr;
    long long (*getLastRowId) (void* database) = nullptr;
    int (*isAutocommit) (void* database) = nullptr;
};

std::int64_t SqlConnection::Row::getInteger (size_t column) const
{
    // A NULL column is held as empty text and reads as 0, as does text with no leading number;
    // "42" gives 42 and "12ab" gives 12. A column past the end throws std::out_of_range from at.
    return std::strtoll (getText (column).c_str(), nullptr, 10);
}

bool SqlConnection::takeUnavailableNotice()
{
    static std::atomic<bool> told { false };
    // The flag is touched only where SQLCipher is unavailable. The first such exchange returns
    // false, which gives true here; later ones return true, which gives false.
    return ! isAvailable() && ! told.exchange (true);
}

bool SqlConnection::isAvailable()
{
    try
    {
        Library::get();
        return true;
    }
    catch (const SqlError&)
    {
        return false;
    }
}

// library must be declared, and so initialised, before database, whose deleter is read from it.
SqlConnection::SqlConnection (const platform::Path& file, std::string_view passphrase)
    : library (&Library::get()),
      database (nullptr, library->close)
{
    void* handle = nullptr;
    const auto result = library->open (platform::toUtf8 (file).c_str(), &handle, readWriteOrCreate, nullptr);
    // Owned before the result is checked: SQLite usually hands out a handle even when opening
    // fails, which must still be closed and which check asks for the message.
    database.reset (handle);

    // Keying a connection that failed to open would crash.
    check (result);
    // Setting the key does not test it. A wrong passphrase shows when a statement first reads the
    // file, as notADatabaseCode.
    check (library->setKey (handle, "main", passphrase.data(), static_cast<int> (passphrase.size())));
}

SqlConnection::~SqlConnection() = default;

std::vector<SqlConnection::Row> SqlConnection::execute (const std::string& sql, const std::vector<Value>& values)
{
    void* statement = nullptr;
    check (library->prepare (database.get(), sql.c_str(), -1, &statement, nullptr));
    // Finalises on every way out, including a throw, as SQLite refuses to close a connection that
    // still has open statements.
    const std::unique_ptr<void, int (*) (void*)> finaliser (statement, library->finalise);

    for (int index = 1; const auto& value : values)
    {
        // With a null release function SQLite keeps the pointer and makes no copy, so the strings
        // in values must outlive the statement; they do, as it is finalised before execute
        // returns. Parameters count from 1.
        if (const auto* text = std::get_if<std::string> (&value))
            check (library->bindText (statement, index++, text->c_str(), static_cast<int> (text->size()), nullptr));
        else
            check (library->bindInteger (statement, index++, std::get<std::int64_t> (value)));
    }

    std::vector<Row> rows;

    for (auto result = library->step (statement); result != doneCode; result = library->step (statement))
    {
        if (result != rowCode)
            throw SqlError (result, library->describeError (database.get()));

        auto& row = rows.emplace_back();

        for (int column = 0; column < library->countColumns (statement); ++column)
        {
            // The text belongs to SQLite and lasts only until the next step, so the row takes a
            // copy.
            const auto* text = library->getColumn (statement, column);
            row.columns.emplace_back (text != nullptr ? reinterpret_cast<const char*> (text) : "");
        }
    }

    return rows;
}

std::int64_t SqlConnection::getLastInsertedRowId() const
{
    return library->getLastRowId (database.get());
}

bool SqlConnection::isInTransaction() const
{
    // Autocommit is off, which is 0, from BEGIN until COMMIT or ROLLBACK.
    return library->isAutocommit (database.get()) == 0;
}

void SqlConnection::check (int resultCode) const
{
    if (resultCode != okCode)
        throw SqlError (resultCode, library->describeError (database.get()));
}
