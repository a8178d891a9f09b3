#include "lumen/storage/DbSchema.h"

#include <algorithm>
#include <iostream>

namespace
{
struct Column
{
    std::string name, type, constraint {};
};

struct Table
{
    std::string name;
    std::vector<Column> columns;
    std::string constraint {};
};

std::vector<Table> getTables()
{
    const std::string integer = "INTEGER", text = "TEXT";
    const Column primaryId { "mPrimaryId", integer, " PRIMARY KEY AUTOINCREMENT" };

    return {
        { "extended_report",
          { primaryId,
            { "mUserEmail", text },
            { "mTotalUsec", integer },
            { "mSamplerate", integer },
            { "mTotalNumSamples", integer },
            { "mPluginInstanceId", integer },
            { "mInitialTstamp", integer },
            { "mLastCallTstamp", integer },
            { "mEntryState", integer },
            { "mUsageEntitiesJson", text },
            { "mUsageSignature", text },
            { "mSystemInformationWrapperType", integer },
            { "mSystemInformationOsType", integer },
            { "mSystemInformationHostType", integer } } },

        { "config_namespaces",
          { { "mNamespace", text }, { "mItems", text }, { "mUserId", text }, { "mDirty", integer } },
          ", PRIMARY KEY(mUserId, mNamespace)" },

        // Part of the file's format, though nothing reads or writes it.
        { "report",
          { primaryId,
            { "mUserEmail", text },
            { "mPackName", text },
            { "mTotalUsec", integer },
            { "mSamplerate", integer },
            { "mTotalNumSamples", integer },
            { "mPluginInstanceId", integer },
            { "mInitialTstamp", integer },
            { "mLastCallTstamp", integer },
            { "mEntryState", integer } } },
    };
}

bool isUpToDate (SqlConnection& connection, const Table& table)
{
    const auto matches = [] (const SqlConnection::Row& stored, const Column& column)
    { return stored.getText (1) == column.name && stored.getText (2) == column.type; };

    return std::ranges::equal (connection.execute ("PRAGMA table_info(" + table.name + ")"), table.columns, matches);
}

void rebuild (SqlConnection& connection, const Table& table)
{
    std::string columns;

    for (const auto& column : table.columns)
        columns += (columns.empty() ? "" : ", ") + column.name + " " + column.type + column.constraint + " NOT NULL";

    connection.execute ("DROP TABLE IF EXISTS " + table.name);
    connection.execute ("CREATE TABLE " + table.name + " (" + columns + table.constraint + ")");
}
} // namespace

void DbSchema::synchronise (SqlConnection& connection)
{
    // In one transaction, a file that is locked cannot be mistaken for one that lacks a table.
    connection.execute ("BEGIN EXCLUSIVE TRANSACTION");

    for (const auto& table : getTables())
        if (! isUpToDate (connection, table))
            rebuild (connection, table);

    connection.execute ("COMMIT");
}

void DbSchema::checkIntegrity (SqlConnection& connection)
{
    std::vector<SqlConnection::Row> findings;

    try
    {
        findings = connection.execute ("PRAGMA integrity_check");
    }
    catch (const SqlError& error)
    {
        // A check that stops at a page which the key cannot decrypt may end in a plain error. The key is right, as
        // the schema has just been read with it, so a page that fails its own authentication is damage; anything
        // else, a lock or a full disk, stays what it was.
        if (! error.isGeneric() || connection.execute ("PRAGMA cipher_integrity_check").empty())
            throw;

        throw SqlError (SqlError::corruptCode, std::string ("Integrity check failed: ") + error.what());
    }

    if (findings.size() == 1 && findings.front().getText (0) == "ok")
        return;

    std::cout << "Integrity check results: " << findings.size() << std::endl;

    for (const auto& finding : findings)
        std::cout << finding.getText (0) << std::endl;

    throw SqlError (SqlError::corruptCode, "Integrity check failed");
}
