#pragma once

#include "lumen/storage/DbStorage.h"

#include <unordered_map>

/** Adds up usage records into entries: one open entry for each plug-in instance, for as long as nothing changes.
    An entry is written when it starts, when it closes, and now and then in between. For one thread.
*/
class UsageCollector
{
public:
    explicit UsageCollector (DbStorage& storage);

    void addRecord (const ExtendedPluginProcReport& record, const std::string& accountIdentity);
    void closeAllEntries();

private:
    void write (ExtendedReportEntry& entry, const char* operation);
    void close (ExtendedReportEntry& entry, const char* operation);

    DbStorage& storage;
    std::unordered_map<int, ExtendedReportEntry> openEntries;
    std::int64_t lastPeriodicWriteMs;
};
