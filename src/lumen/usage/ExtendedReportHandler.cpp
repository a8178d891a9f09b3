#include "lumen/usage/ExtendedReportHandler.h"

#include "lumen/account/AutoLoginManager.h"
#include "lumen/support/SharedInstance.h"
#include "lumen/usage/UsageCollector.h"
#include "lumen/usage/UsageUploader.h"
#include "platform/Random.h"

#include <random>

namespace
{
constexpr int pollMs = 100;
constexpr int lowestFirstInstance = 100;
constexpr int highestFirstInstance = 999999;

int drawFirstInstanceNumber()
{
    std::mt19937 generator (static_cast<std::uint32_t> (platform::getRandomNumber()));
    return std::uniform_int_distribution (lowestFirstInstance, highestFirstInstance) (generator);
}
} // namespace

std::shared_ptr<ExtendedReportHandler> ExtendedReportHandler::create (std::shared_ptr<AutoLoginManager> context)
{
    return SharedInstance<ExtendedReportHandler>::obtain (std::move (context));
}

ExtendedReportHandler::ExtendedReportHandler (std::shared_ptr<AutoLoginManager> context)
    : login (std::move (context)),
      storage (DbStorage::create (login->client.getEndpoints().databaseFile.toStdString())),
      instanceCounter (drawFirstInstanceNumber())
{
    if (storage == nullptr)
        return;

    insertThread.emplace ("Usage entries", [this, collector = UsageCollector (*storage)] (WorkerThread& thread) mutable
                          { threadFuncInsertLocalDb (thread, collector); });

    uploadThread.emplace ("Usage upload", [uploader = UsageUploader (*storage, *login)] (WorkerThread& thread) mutable
                          { threadFuncUploadToLM (thread, uploader); });
}

int ExtendedReportHandler::nextInstanceNumber()
{
    return instanceCounter++;
}

std::shared_ptr<UsageQueue> ExtendedReportHandler::openQueue()
{
    auto queue = std::make_shared<UsageQueue>();
    const std::scoped_lock lock (mutex);

    if (insertThread)
        queues.push_back (queue);

    return queue;
}

const UsageSnapshot* ExtendedReportHandler::publishEntities (std::vector<UsageEntity> entities)
{
    const auto snapshot = UsageSnapshot::fromEntities (std::move (entities));
    const std::scoped_lock lock (mutex);
    return &snapshots.try_emplace (snapshot.entitiesJson, snapshot).first->second;
}

void ExtendedReportHandler::threadFuncInsertLocalDb (WorkerThread& thread, UsageCollector& collector)
{
    // The entries name the account that the login of the start finds, and the records wait for it here.
    std::vector<ExtendedPluginProcReport> waiting;

    for (; ! thread.threadShouldExit() && ! login->hasRefreshedAtStart(); thread.wait (pollMs))
        waiting = takeRecords (std::move (waiting));

    // What cannot be opened now is opened by the first write that comes.
    runAndPrintErrors ([this] { storage->open(); });
    addRecords (collector, takeRecords (std::move (waiting)));

    for (; ! thread.threadShouldExit(); thread.wait (pollMs))
        addRecords (collector, takeRecords());

    addRecords (collector, takeRecords());
    collector.closeAllEntries();
}

void ExtendedReportHandler::threadFuncUploadToLM (WorkerThread& thread, UsageUploader& uploader)
{
    for (; ! thread.threadShouldExit(); thread.wait (pollMs))
        runAndPrintErrors ([&] { uploader.uploadIfDue(); });
}

std::vector<ExtendedPluginProcReport> ExtendedReportHandler::takeRecords (std::vector<ExtendedPluginProcReport> records)
{
    std::unique_lock lock (mutex);
    const auto queuesToDrain = queues;

    // A queue that only our two lists hold gets no more records, so this is its last turn.
    std::erase_if (queues, [] (const auto& queue) { return queue.use_count() == 2; });
    lock.unlock();

    for (const auto& queue : queuesToDrain)
        for (ExtendedPluginProcReport record; queue->dequeue (record);)
            records.push_back (std::move (record));

    return records;
}

void ExtendedReportHandler::addRecords (UsageCollector& collector, const std::vector<ExtendedPluginProcReport>& records)
{
    // Read here, because the audio thread may not take the session's lock.
    const auto identity = LumenSession::getAccountIdentity();

    for (const auto& record : records)
        collector.addRecord (record, identity);
}
