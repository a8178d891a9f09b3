#include "lumen/usage/UsageUploader.h"

#include "lumen/account/AutoLoginManager.h"
#include "lumen/support/LumenClock.h"
#include "platform/FileLock.h"

namespace
{
constexpr int uploadIntervalMs = 360000;
constexpr int attemptIntervalMs = 15000;
constexpr int retryPauseMs = 1000;
constexpr int smallestBatch = 10;
constexpr int largestBatch = 50;
} // namespace

UsageUploader::UsageUploader (DbStorage& database, AutoLoginManager& context)
    : storage (database),
      login (context),
      lastUploadMs (LumenClock::getSteadyTimeMs()),
      lastAttemptMs (lastUploadMs)
{
}

void UsageUploader::uploadIfDue()
{
    const auto nowMs = LumenClock::getSteadyTimeMs();

    if (nowMs - lastUploadMs < uploadIntervalMs || nowMs - lastAttemptMs < attemptIntervalMs)
        return;

    const auto identity = LumenSession::getAccountIdentity();

    if (identity.empty())
        return;

    lastAttemptMs = nowMs;
    int numWaiting = 0;

    runWithRetriesAndExceptionHandling ([&] { numWaiting = storage.countClosedEntries (identity); }, retryPauseMs,
                                        "threadFuncUpload-count");
    if (numWaiting >= smallestBatch)
        uploadBatch (identity);
}

void UsageUploader::uploadBatch (const std::string& accountIdentity)
{
    // Keeps two processes from sending the same rows, without holding up the database during the request.
    const platform::FileLock uploadLock (platform::Path (storage.getFile()) += ".uploadlock", {});

    if (! uploadLock.isLocked())
        return;

    const auto entries = storage.getClosedEntries (accountIdentity, largestBatch);

    if (std::ssize (entries) < smallestBatch)
        return;

    std::vector<UsageReport> reports;

    for (const auto& entry : entries)
        reports.push_back (
            { entry.initialTimestampMs, entry.totalMicroseconds, entry.usage.getEntities(), entry.system });

    login.refreshLoginIfNeeded (false);
    lastUploadMs = LumenClock::getSteadyTimeMs();

    if (LumenSession::getAccountIdentity() != accountIdentity || login.client.postUsageReport (reports).isNotEmpty())
        return;

    const DbStorage::ExclusiveTransaction transaction (storage);

    for (const auto& entry : entries)
        storage.removeEntry (entry.primaryId);
}
