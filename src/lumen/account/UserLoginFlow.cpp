#include "lumen/account/UserLoginFlow.h"

namespace
{
constexpr int nameInvalid = 400;
constexpr int noExchangeUser = 404;
constexpr int nameTaken = 409;

LumenLoginResponse logInUser (AutoLoginManager& login)
{
    auto& provider = *login.accountTokenProvider;
    const auto identity = provider.getAccountIdentity();

    LumenLoginResponse response;
    response.errorText = provider.renewToken (true);

    if (response.errorText.isEmpty())
        response.errorText = login.client.login (provider.getAccountToken(), response);

    if (response.errorText.isEmpty())
        LumenSession::getUserSession().storeToken (response.token, identity, response.loginUserName);

    return response;
}

LumenLoginResponse registerUser (AutoLoginManager& login, const juce::String& userName)
{
    const auto identity = login.accountTokenProvider->getAccountIdentity();

    LumenLoginResponse response;
    response.errorText =
        login.client.registerUser ({ login.accountTokenProvider->getAccountToken(), userName }, response);

    if (response.errorText.isEmpty())
    {
        LumenSession::getUserSession().storeToken (response.token, identity, response.loginUserName);
        LumenSession::getAccountSession().storeToken (response.token, identity, response.loginUserName);
        login.storeLogin();
    }

    return response;
}
} // namespace

UserLoginFlow::UserLoginFlow (std::weak_ptr<AutoLoginManager> context, std::weak_ptr<LumenLoginDialogs> windows,
                              juce::Component& component, std::function<void()> onLoggedIn)
    : login (std::move (context)),
      dialogs (std::move (windows)),
      parent (&component),
      continuation (std::move (onLoggedIn))
{
}

void UserLoginFlow::start (bool promptForUserName)
{
    mayPromptForUserName = promptForUserName;

    if (login.lock()->accountTokenProvider->getAccountIdentity().isEmpty())
        showError (notSignedInText);
    else
        runRequest (logInUser, &UserLoginFlow::onLoginResponse);
}

std::shared_ptr<LumenLoginDialogs> UserLoginFlow::getDialogs() const
{
    return parent != nullptr ? dialogs.lock() : nullptr;
}

void UserLoginFlow::runRequest (Request request, ResponseHandler handleResponse)
{
    const auto response = std::make_shared<LumenLoginResponse>();

    const auto job = [weakLogin = login, request, response]
    {
        if (const auto context = weakLogin.lock())
            *response = request (*context);
    };

    const auto onDone = [self = shared_from_this(), handleResponse, response]
    {
        if (self->getDialogs() != nullptr)
            std::invoke (handleResponse, self, *response);
    };

    if (const auto windows = getDialogs())
        windows->runWithProgress (*parent, "Authenticating", job, onDone);
}

void UserLoginFlow::showError (const juce::String& text, std::function<void()> onDismissed)
{
    if (const auto windows = getDialogs())
        windows->showError (*parent, text, std::move (onDismissed));
}

void UserLoginFlow::showErrorAndAskAgain (const juce::String& text)
{
    showError (text, [self = shared_from_this()] { self->showRegisterWindow(); });
}

void UserLoginFlow::onLoginResponse (const LumenLoginResponse& response)
{
    if (response.errorText.isEmpty())
        continuation();
    else if (response.statusCode != noExchangeUser)
        showError (response.errorText);
    else if (mayPromptForUserName)
        showRegisterWindow();
}

void UserLoginFlow::showRegisterWindow()
{
    if (const auto windows = getDialogs())
        windows->askForUserName (*parent, chosenName,
                                 std::bind_front (&UserLoginFlow::onUserNameChosen, shared_from_this()));
}

void UserLoginFlow::onUserNameChosen (const juce::String& name)
{
    chosenName = name;

    if (name.isEmpty())
        showErrorAndAskAgain ("Please enter user name");
    else
        runRequest ([name] (auto& context) { return registerUser (context, name); },
                    &UserLoginFlow::onRegisterResponse);
}

void UserLoginFlow::onRegisterResponse (const LumenLoginResponse& response)
{
    if (response.errorText.isEmpty())
        getDialogs()->requestUserInfoEditForSignUp (*parent, continuation);
    else if (response.statusCode == nameTaken || response.statusCode == nameInvalid)
        showErrorAndAskAgain (response.errorText);
    else
        showError (response.errorText);
}
