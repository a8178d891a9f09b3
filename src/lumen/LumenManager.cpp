/*
 * Sets up the exchange objects of one plug-in instance, and either runs a user's action at once or
 * hands it to a UserLoginFlow. The thread pool, tokens and sync configuration all come from the
 * AutoLoginManager.
 */
#include "lumen/LumenManager.h"

#include "lumen/account/UserLoginFlow.h"

// The parameter is empty after the move, so the later members read pluginInterface, which must
// stay declared before them.
LumenManager::LumenManager (std::unique_ptr<LumenPluginInterface> plugin)
    : pluginInterface (std::move (plugin)),
      client (pluginInterface->getProductInfo()),
      profileImageCache (ProfileImageCache::create()),
      autoLoginManager (AutoLoginManager::create (*pluginInterface))
{
}

LumenManager::~LumenManager() = default;

void LumenManager::ensureUserIsLogged (juce::Component& parent, std::function<void()> continuation,
                                       bool promptForUserName, std::function<void()> onFailure)
{
    const auto session = LumenSession::getUserSession().getState();

    // A session of another account than the token provider's also goes through the login.
    if (session.isLoggedIn() && session.accountIdentity == getAccountTokenProvider().getAccountIdentity())
        continuation();
    else
        std::make_shared<UserLoginFlow> (autoLoginManager, loginDialogs, parent, std::move (continuation),
                                         std::move (onFailure))
            ->start (promptForUserName);
}

void LumenManager::setLoginDialogs (std::unique_ptr<LumenLoginDialogs> dialogs)
{
    loginDialogs = std::move (dialogs);
}

std::shared_ptr<ExtendedReportHandler> LumenManager::getExtendedReportHandler()
{
    if (extendedReportHandler == nullptr)
        extendedReportHandler = ExtendedReportHandler::create (autoLoginManager);

    return extendedReportHandler;
}

void LumenManager::preInitSyncConfigManager()
{
    // The job refers to the AutoLoginManager, not to this object, and drops the result.
    getThreadPool().addJob ([&login = *autoLoginManager] { login.getSyncConfigManager(); });
}
