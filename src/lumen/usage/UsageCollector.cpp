#include "lumen/usage/UsageCollector.h"

#include "lumen/support/LumenClock.h"
#include "lumen/support/Workers.h"

namespace
{
constexpr int retryPauseMs = 100;
constexpr int periodicWriteIntervalMs = 300000;
constexpr int microsecondsPerSecond = 1000000;
constexpr int shortestEntryMicroseconds = microsecondsPerSecond;
constexpr int longestEntryMicroseconds = 25 * 60 * microsecondsPerSecond;

bool continues (const ExtendedReportEntry& entry, const ExtendedPluginProcReport& record, const std::string& identity)
{
    return entry.usage.signature == record.usage->signature && entry.accountIdentity == identity
           && entry.sampleRate == record.sampleRate && entry.system == record.system;
}

void extend (ExtendedReportEntry& entry, const ExtendedPluginProcReport& record)
{
    entry.totalNumSamples += record.numSamples;
    entry.lastCallTimestampMs = record.timestampMs;

    const auto microseconds = static_cast<double> (entry.totalNumSamples) * microsecondsPerSecond / entry.sampleRate;
    entry.totalMicroseconds = static_cast<int> (std::min<double> (microseconds, std::numeric_limits<int>::max()));
}

ExtendedReportEntry startEntry (const ExtendedPluginProcReport& record, const std::string& identity)
{
    ExtendedReportEntry entry { .accountIdentity = identity,
                                .sampleRate = record.sampleRate,
                                .pluginInstanceId = record.pluginInstanceId,
                                .initialTimestampMs = record.timestampMs,
                                .usage = *record.usage,
                                .system = record.system };
    extend (entry, record);
    return entry;
}

void runWithRetries (const std::function<void()>& action, const char* operation)
{
    runAndPrintErrors ([&] { runWithRetriesAndExceptionHandling (action, retryPauseMs, operation); });
}
} // namespace

UsageCollector::UsageCollector (DbStorage& database)
    : storage (database),
      lastPeriodicWriteMs (LumenClock::getSteadyTimeMs())
{
}

void UsageCollector::addRecord (const ExtendedPluginProcReport& record, const std::string& accountIdentity)
{
    // A host may process before it has told the rate.
    if (record.sampleRate <= 0 || record.numSamples < 0 || record.usage == nullptr)
        return;

    const auto [position, isNew] = openEntries.try_emplace (record.pluginInstanceId);
    auto& entry = position->second;

    if (isNew)
    {
        entry = startEntry (record, accountIdentity);
        write (entry, "tryProcessSingleEntry-insert-new");
    }
    else if (! continues (entry, record, accountIdentity))
    {
        close (entry, "tryProcessSingleEntry-close-old");
        entry = startEntry (record, accountIdentity);
        write (entry, "tryProcessSingleEntry-insert-after-mismatch");
    }
    else
    {
        extend (entry, record);

        if (LumenClock::getSteadyTimeMs() - lastPeriodicWriteMs >= periodicWriteIntervalMs)
        {
            write (entry, "tryProcessSingleEntry-update-periodic");
            lastPeriodicWriteMs = LumenClock::getSteadyTimeMs();
        }
    }

    // The service takes the duration as 32 bits.
    if (entry.totalMicroseconds > longestEntryMicroseconds)
    {
        close (entry, "tryProcessSingleEntry-auto-close-old");
        openEntries.erase (position);
    }
}

void UsageCollector::closeAllEntries()
{
    for (auto& [instance, entry] : openEntries)
        close (entry, "threadFuncInsertLocal-shutdown-update");

    openEntries.clear();
}

void UsageCollector::write (ExtendedReportEntry& entry, const char* operation)
{
    runWithRetries ([&] { storage.writeEntry (entry); }, operation);
}

void UsageCollector::close (ExtendedReportEntry& entry, const char* operation)
{
    entry.state = ExtendedReportEntry::State::closed;

    if (entry.totalMicroseconds >= shortestEntryMicroseconds)
        write (entry, operation);
    else
        runWithRetries ([&] { storage.removeEntry (entry.primaryId); }, operation);
}
