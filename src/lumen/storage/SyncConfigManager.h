#pragma once

#include "lumen/storage/ConfigNamespaceCache.h"
#include "lumen/support/Workers.h"

#include <juce_events/juce_events.h>

#include <map>
#include <mutex>
#include <set>

class AutoLoginManager;

/** The namespaces of the logged-in user, kept in the local database and, some of them, mirrored with the service.

    Any thread may use it. While nobody is logged in there are no namespaces: reads find nothing and writes
    are dropped. Without a database the namespaces live in memory.
*/
class SyncConfigManager final : private juce::ActionListener
{
public:
    /** The namespace that never leaves this machine. */
    static constexpr auto localNamespace = "local_def";

    explicit SyncConfigManager (AutoLoginManager& owner);
    ~SyncConfigManager() override;

    const std::string& getPresetFavouritesName() const noexcept { return presetFavouritesName; }

    bool hasNamespace (const std::string& name) const;
    bool hasItem (const std::string& name, const std::string& key) const;

    /** These give null for what is absent. */
    nlohmann::json getItem (const std::string& name, const std::string& key) const;
    ConfigItem getItemWithTimestamp (const std::string& name, const std::string& key) const;

    ConfigNamespaceCache::Items copyNamespaceItems (const std::string& name) const;

    /** What a value that could not be stored passes to its caller's failure callback. */
    static constexpr auto notStoredError = "The change could not be stored.\n"
                                           "Another program keeps the local database locked. Please try again.";

    using FailureCallback = std::function<void (const std::string& error)>;

    /** Changes the value at once and stores it on the sync thread, so that the caller never waits for the database.
        When storing fails the old value comes back, and then onFailure is called on that thread. */
    void setItemAndSave (const std::string& name, const std::string& key, nlohmann::json value,
                         FailureCallback onFailure = {});

    /** Changes to the account session's user now, for a job that cannot wait until the change has been broadcast. */
    void catchUpWithLogin();

private:
    void actionListenerCallback (const juce::String& message) override;
    void resetForUser (const std::string& userName);
    void addNamespace (const std::string& name, bool syncEnabled);
    void save (ConfigNamespaceCache& cache);

    struct PendingSave
    {
        std::string name, key;
        ConfigItem replaced, written;
        FailureCallback onFailure;
    };

    /** Stores copies without holding the lock, so that readers never wait for the database; the names that failed. */
    std::set<std::string> storeNamespaces (const std::set<std::string>& names);
    void storePendingSaves();

    void runSyncLoop (WorkerThread& thread);
    std::vector<ConfigNamespaceCache> copyNamespacesToPost() const;
    void postNamespaces (const std::vector<ConfigNamespaceCache>& posted);

    AutoLoginManager& owner;
    const std::shared_ptr<DbStorage> storage;
    const std::string packFavouritesName, presetFavouritesName;

    mutable std::recursive_mutex mutex;
    std::string user;
    std::map<std::string, ConfigNamespaceCache> namespaces;
    std::vector<PendingSave> pendingSaves;

    std::optional<WorkerThread> syncThread;
};
