#pragma once

#include "lumen/LumenLoginDialogs.h"
#include "lumen/LumenMessages.h"
#include "lumen/LumenPluginInterface.h"
#include "lumen/account/AutoLoginManager.h"
#include "lumen/storage/ProfileImageCache.h"
#include "lumen/usage/ExtendedReportHandler.h"

/** The exchange side of one plug-in instance, and the gate through which every action for a user passes.
    It keeps the process-wide objects alive, and broadcasts LumenMessages::listNeedsUpdate for whoever changed an item.
*/
class LumenManager final : public juce::ActionBroadcaster
{
public:
    /** Never waits: the first instance of a process leaves the login to the pool. */
    explicit LumenManager (std::unique_ptr<LumenPluginInterface> pluginInterface);
    ~LumenManager() override;

    /** Runs the continuation at once when the user is logged in, and otherwise after a login, if the parent still
        exists then. An account that has no user name yet is asked for one, or with false is left alone.
        When the login fails, the user is told and the continuation is dropped, and onFailure, if given, is called in
        its place, also when the parent has gone; either is called at most once. For the message thread.
    */
    void ensureUserIsLogged (juce::Component& parent, std::function<void()> continuation, bool promptForUserName,
                             std::function<void()> onFailure = {});

    /** Without dialogs, ensureUserIsLogged serves only a user who is logged in already, and tells one who is signed
        out in a plain alert. */
    void setLoginDialogs (std::unique_ptr<LumenLoginDialogs> dialogs);

    /** For the processor's constructor; the first call of a process has the database opened in the background. */
    std::shared_ptr<ExtendedReportHandler> getExtendedReportHandler();

    /** Has the favourites read in the background, before a view asks for them. */
    void preInitSyncConfigManager();

    SyncConfigManager& getSyncConfigManager() { return autoLoginManager->getSyncConfigManager(); }
    juce::ThreadPool& getThreadPool() { return autoLoginManager->getThreadPool(); }
    AccountTokenProvider& getAccountTokenProvider() { return *autoLoginManager->accountTokenProvider; }

    /** The folder to pass to the profileImageCache. */
    juce::File getImageCacheFolder() const { return client.getEndpoints().imageCacheFolder; }

    const std::unique_ptr<LumenPluginInterface> pluginInterface;
    const LumenClient client;
    const std::shared_ptr<ProfileImageCache> profileImageCache;
    const std::shared_ptr<AutoLoginManager> autoLoginManager;

private:
    std::shared_ptr<ExtendedReportHandler> extendedReportHandler;
    std::shared_ptr<LumenLoginDialogs> loginDialogs;
};
