#pragma once

#include "platform/Path.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

class SqlError : public std::runtime_error
{
public:
    static constexpr int errorCode = 1;
    static constexpr int busyCode = 5;
    static constexpr int lockedCode = 6;
    static constexpr int corruptCode = 11;
    static constexpr int notADatabaseCode = 26; // also what a wrong passphrase gives

    SqlError (int resultCode, const std::string& text) : std::runtime_error (text), code (resultCode) {}

    /** The file itself is beyond use, as opposed to locked, missing or on a full disk. */
    bool meansDamage() const noexcept { return code == corruptCode || code == notADatabaseCode; }

    /** Another connection holds the file: trying again later may succeed. */
    bool meansBusy() const noexcept { return code == busyCode || code == lockedCode; }

    /** A plain error, with no cause that tells more. */
    bool isGeneric() const noexcept { return code == errorCode; }

private:
    int code;
};

/** One connection to an encrypted SQLite file, for one thread at a time. Every failure throws an SqlError.

    SQLCipher is loaded privately at run time, because its symbols are those of the plain SQLite that many
    hosts have loaded.
*/
class SqlConnection
{
public:
    using Value = std::variant<std::int64_t, std::string>;

    /** One result row. Every column can be read as either type. */
    struct Row
    {
        std::int64_t getInteger (size_t column) const;
        const std::string& getText (size_t column) const { return columns.at (column); }

        std::vector<std::string> columns;
    };

    SqlConnection (const platform::Path& file, std::string_view passphrase);

    /** Whether SQLCipher can be used here: loading it opens no file. */
    static bool isAvailable();

    /** True for the first caller in a process where SQLCipher cannot be used, so that the user is told once. */
    static bool takeUnavailableNotice();
    ~SqlConnection();

    /** Runs one statement with the values bound to its "?" marks. */
    std::vector<Row> execute (const std::string& sql, const std::vector<Value>& values = {});

    std::int64_t getLastInsertedRowId() const;
    bool isInTransaction() const;

private:
    struct Library;

    void check (int resultCode) const;

    const Library* library;
    std::unique_ptr<void, int (*) (void*)> database;
};
