#pragma once

#include "lumen/account/AccountTokenProvider.h"
#include "lumen/account/CipheredFile.h"
#include "lumen/checks/AnnouncementManager.h"
#include "lumen/checks/DownloadableContentManager.h"
#include "lumen/checks/PopularPacksManager.h"
#include "lumen/checks/ProductDataBroadcastManager.h"
#include "lumen/client/LumenClient.h"
#include "lumen/storage/SyncConfigManager.h"
#include "lumen/support/Workers.h"

class LumenPluginInterface;

/** The process's login context: keeps the exchange login current for the account that is signed in, and holds
    what all plug-in instances share. It broadcasts the LumenMessages.

    Construction restores the stored login and leaves refreshing it to the first job of the pool. Destruction cancels
    and joins the pool, so a job on that pool refers to the context by a plain reference, never by a shared pointer.
*/
class AutoLoginManager final : public juce::ActionBroadcaster,
                               public AnnouncementManager,
                               public PopularPacksManager,
                               public DownloadableContentManager,
                               public ProductDataBroadcastManager,
                               private AccountTokenProvider::Listener
{
public:
    /** The process-wide instance. */
    static std::shared_ptr<AutoLoginManager> create (LumenPluginInterface& plugin);

    explicit AutoLoginManager (LumenPluginInterface& plugin);
    ~AutoLoginManager() override;

    /** Logs in again when the account or the product version has changed, or the token is about to expire.
        A worker calls this, with false, before it uses the account session. It blocks for the login.
    */
    void refreshLoginIfNeeded (bool ignoreExpiry);

    /** Whether the refresh that construction started has ended, or waits up to that long for it. */
    bool hasRefreshedAtStart (int timeoutMs = 0) const { return refreshedAtStart.wait (timeoutMs); }

    /** Writes the sessions to the stored login, and broadcasts that the user may have changed. */
    void storeLogin();

    /** Made on first use, which leaves opening the database to its thread. */
    SyncConfigManager& getSyncConfigManager();

    /** One thread, for the light exchange jobs of all instances. */
    juce::ThreadPool& getThreadPool() noexcept { return jobPool; }

    const LumenClient client;
    const std::shared_ptr<AccountTokenProvider> accountTokenProvider;
    const std::vector<std::string> localNamespaceNames, syncedNamespaceNames;

private:
    void onAutoLoginEvent (AccountTokenProvider::Event event) override;
    bool needsLogin (const juce::String& identity, bool ignoreExpiry) const;
    bool makeAccountTokenCurrent();
    void logIn (const juce::String& identity);

    const CipheredFile storedLogin;
    WorkerMutex loginMutex;
    std::mutex storeMutex, syncConfigMutex;
    std::atomic<juce::Thread::ThreadID> renewingThread { nullptr };
    juce::WaitableEvent refreshedAtStart { true };

    std::unique_ptr<SyncConfigManager> syncConfigManager;
    std::atomic<SyncConfigManager*> sharedSyncConfigManager { nullptr }; // set once, after the manager is built
    JobPool jobPool;                                                     // last, because its jobs use everything above
};
