#include "lumen/account/AutoLoginManager.h"

#include "halden/core/programs/IdentitySource.h"
#include "lumen/LumenMessages.h"
#include "lumen/LumenPluginInterface.h"
#include "lumen/account/StoredLogin.h"
#include "lumen/support/SharedInstance.h"

using Halden::juce_ext::currentWorkerShouldExit;

namespace
{
Halden::UserIdentity getLoggedInUser()
{
    return { LumenSession::getUserName(), LumenSession::getDisplayUserName() };
}
} // namespace

std::shared_ptr<AutoLoginManager> AutoLoginManager::create (LumenPluginInterface& plugin)
{
    return SharedInstance<AutoLoginManager>::obtain (plugin);
}

AutoLoginManager::AutoLoginManager (LumenPluginInterface& plugin)
    : AnnouncementManager (this),
      PopularPacksManager (this),
      DownloadableContentManager (this),
      ProductDataBroadcastManager (this),
      client (plugin.getProductInfo()),
      accountTokenProvider (plugin.getAccountTokenProvider()),
      localNamespaceNames (plugin.getExtraTextListB()),
      syncedNamespaceNames (plugin.getExtraTextListA()),
      storedLogin (client.getEndpoints().storedLoginFile)
{
    Halden::setIdentitySource (getLoggedInUser);

    StoredLogin::restoreSessions (storedLogin);
    accountTokenProvider->addListener (this);

    // The login may wait for the service, which a host's thread that makes an instance must never do. The pool's
    // later jobs come after it.
    jobPool.addJob (
        [this]
        {
            refreshLoginIfNeeded (true);
            refreshedAtStart.signal();
        });
}

AutoLoginManager::~AutoLoginManager()
{
    accountTokenProvider->removeListener (this);
    AnnouncementManager::stopTimer();
    DownloadableContentManager::stopTimer();
}

void AutoLoginManager::refreshLoginIfNeeded (bool ignoreExpiry)
{
    // A worker that is asked to exit stops waiting for the login of another thread.
    const WorkerMutex::Lock lock (loginMutex);

    if (! lock.ownsLock())
        return;

    const auto identity = accountTokenProvider->getAccountIdentity();

    // Nothing may go out in the name of the previous account's user.
    if (LumenSession::getUserSession().getState().accountIdentity != identity)
        LumenSession::getUserSession().clear();

    if (! needsLogin (identity, ignoreExpiry))
        return;

    LumenSession::getAccountSession().clear();

    if (identity.isNotEmpty() && makeAccountTokenCurrent())
        logIn (identity);

    // A login that was cancelled says nothing about the stored one.
    if (identity.isEmpty() || ! currentWorkerShouldExit())
        storeLogin();
}

bool AutoLoginManager::needsLogin (const juce::String& identity, bool ignoreExpiry) const
{
    const auto session = LumenSession::getAccountSession().getState();

    if (session.accountIdentity != identity)
        return true;

    if (identity.isEmpty())
        return false;

    return session.productVersion != client.getEndpoints().productVersion || session.loginUserName.isEmpty()
           || ! (ignoreExpiry || session.isLoggedIn());
}

bool AutoLoginManager::makeAccountTokenCurrent()
{
    if (LumenClient::isTokenValid (accountTokenProvider->getAccountToken()))
        return true;

    renewingThread = juce::Thread::getCurrentThreadId();
    const auto error = accountTokenProvider->renewToken (true);
    renewingThread = nullptr;

    return error.isEmpty();
}

void AutoLoginManager::logIn (const juce::String& identity)
{
    LumenLoginResponse response;

    if (client.loginV2 (accountTokenProvider->getAccountToken(), response).isNotEmpty())
        return;

    LumenSession::getAccountSession().storeToken (response.token, identity, response.loginUserName);
    LumenSession::getAccountSession().setProductVersion (client.getEndpoints().productVersion);

    if (! response.anonymous)
        LumenSession::getUserSession().storeToken (response.token, identity, response.loginUserName);
}

void AutoLoginManager::storeLogin()
{
    const std::scoped_lock lock (storeMutex);
    StoredLogin::saveSessions (storedLogin);
    sendActionMessage (LumenMessages::userIdChanged);
}

SyncConfigManager& AutoLoginManager::getSyncConfigManager()
{
    if (auto* existing = sharedSyncConfigManager.load (std::memory_order_acquire))
        return *existing;

    const std::scoped_lock lock (syncConfigMutex);

    if (syncConfigManager == nullptr)
    {
        syncConfigManager = std::make_unique<SyncConfigManager> (*this);
        sharedSyncConfigManager.store (syncConfigManager.get(), std::memory_order_release);
    }

    return *syncConfigManager;
}

void AutoLoginManager::onAutoLoginEvent (AccountTokenProvider::Event event)
{
    // A notification that our own renewal raises arrives in the middle of a refresh.
    if (renewingThread == juce::Thread::getCurrentThreadId())
        return;

    if (event == AccountTokenProvider::Event::signedOut)
        LumenSession::getUserSession().clear();

    refreshLoginIfNeeded (true);

    if (event != AccountTokenProvider::Event::signedIn)
        return;

    if (DownloadableContentManager::isActivated())
        requestDownloadableContentCheck (true);

    if (AnnouncementManager::isActivated())
        requestNotificationCheck (true);

    if (PopularPacksManager::isActivated())
        requestPopularPacksCheck (true);

    if (ProductDataBroadcastManager::isActivated())
        requestAssistantBroadcastDataCheck (true);
}
