#pragma once

#include "lumen/support/Workers.h"
#include "lumen/usage/UsageQueue.h"

#include <map>
#include <mutex>
#include <optional>

class AutoLoginManager;
class DbStorage;
class UsageCollector;
class UsageUploader;

/** Where a plug-in instance hands in its usage. None of this is for the audio thread, which only fills the queue. */
class IExtendedPluginProcReportHandler
{
public:
    virtual ~IExtendedPluginProcReportHandler() = default;

    virtual int nextInstanceNumber() = 0;

    /** A queue that the handler keeps emptying until its user has let go of it. */
    virtual std::shared_ptr<UsageQueue> openQueue() = 0;

    /** The snapshot for records to point at. It lives as long as the handler, and equal lists share one. */
    virtual const UsageSnapshot* publishEntities (std::vector<UsageEntity> entities) = 0;
};

/** The process's usage accounting: one thread turns records into database entries, another uploads them.
    The first opens the database, after the login of the start, so that making the handler waits for neither.
    Without a database the records are dropped. Destruction writes what is still queued or open.
*/
class ExtendedReportHandler final : public IExtendedPluginProcReportHandler
{
public:
    /** The process-wide instance. */
    static std::shared_ptr<ExtendedReportHandler> create (std::shared_ptr<AutoLoginManager> login);

    explicit ExtendedReportHandler (std::shared_ptr<AutoLoginManager> login);

    int nextInstanceNumber() override;
    std::shared_ptr<UsageQueue> openQueue() override;
    const UsageSnapshot* publishEntities (std::vector<UsageEntity> entities) override;

private:
    void threadFuncInsertLocalDb (WorkerThread& thread, UsageCollector& collector);
    static void threadFuncUploadToLM (WorkerThread& thread, UsageUploader& uploader);
    std::vector<ExtendedPluginProcReport> takeRecords (std::vector<ExtendedPluginProcReport> records = {});
    static void addRecords (UsageCollector& collector, const std::vector<ExtendedPluginProcReport>& records);

    const std::shared_ptr<AutoLoginManager> login;
    const std::shared_ptr<DbStorage> storage;
    std::atomic<int> instanceCounter;

    std::mutex mutex;
    std::vector<std::shared_ptr<UsageQueue>> queues;
    std::map<std::string, UsageSnapshot> snapshots;

    std::optional<WorkerThread> insertThread, uploadThread;
};
