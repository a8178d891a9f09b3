#pragma once

#include "lumen/storage/ConfigNamespaceCache.h"
#include "lumen/support/Workers.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

class AutoLoginManager;

/** The namespaces of the logged-in user, kept in the local database and, some of them, mirrored with the service.

    Any thread may use it, and none waits for the database: the sync thread reads and writes it, and what it reads
    arrives in the namespaces a little after a sign-in. While nobody is logged in there are no namespaces: reads find
    nothing and writes are dropped. Without a database the namespaces live in memory.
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

    /** What a value that could not be stored passes to its caller's failure callback, while another process holds
        the database, or when the database cannot be written; the second is followed by the database's reason. */
    static constexpr auto notStoredError = "The change could not be stored.\n"
                                           "Another program keeps the local database locked. Please try again.";
    static constexpr auto notWrittenError =
        "The change could not be stored.\nThe local database could not be written: ";

    using FailureCallback = std::function<void (const std::string& error)>;

    /** Changes the value at once and stores it on the sync thread, so that the caller never waits for the database.
        When storing fails the old value comes back, and then onFailure is called on that thread. */
    void setItemAndSave (const std::string& name, const std::string& key, nlohmann::json value,
                         FailureCallback onFailure = {});

    /** Changes to the account session's user now, for a job that cannot wait until the change has been broadcast. */
    void catchUpWithLogin();

    /** For a job that needs what an earlier run stored: catches up with the login, and reads the namespaces that have
        not come in from the database yet. It waits for the database, so never on the message thread. */
    void readStoredNamespaces();

    /** Counts the changes that setItemAndSave did not make: sign-ins and outs, and values that the database or the
        service brought in. Views compare it to see that what they show may be out of date. */
    int countOutsideChanges() const noexcept { return numOutsideChanges.load(); }

private:
    void actionListenerCallback (const juce::String& message) override;
    void resetForUser (const std::string& userName);
    void addNamespace (const std::string& name, bool syncEnabled);

    struct PendingSave
    {
        std::string user, name, key;
        ConfigItem replaced, written;
        FailureCallback onFailure;
    };

    /** Stores copies without holding the lock, so that readers never wait for the database. Gives the names that
        failed, each with the error for its callers. */
    std::map<std::string, std::string> storeNamespaces (const std::set<std::string>& names);
    std::optional<std::string> store (ConfigNamespaceCache& copy) const;
    void storePendingSaves();

    /** What was changed before a sign-out or in is stored for the user who changed it. */
    void storeForEarlierUsers (const std::vector<PendingSave>& saves);
    void loadNamespaces();

    /** Takes the later items of another copy of a namespace that exists, under the lock. */
    void mergeIn (const ConfigNamespaceCache& other);

    void runSyncLoop (WorkerThread& thread);
    std::vector<ConfigNamespaceCache> copyNamespacesToPost() const;
    void postNamespaces (const std::vector<ConfigNamespaceCache>& posted);

    AutoLoginManager& owner;
    const std::shared_ptr<DbStorage> storage;
    const std::string packFavouritesName, presetFavouritesName;

    mutable std::recursive_mutex mutex;
    std::string user;
    std::map<std::string, ConfigNamespaceCache> namespaces;
    std::set<std::string> unloaded; // namespaces that have yet to take what the database holds
    std::vector<PendingSave> pendingSaves;
    std::atomic<int> numOutsideChanges { 0 };

    std::optional<WorkerThread> syncThread;
};
