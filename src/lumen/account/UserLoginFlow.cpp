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
                              juce::Component& component, std::function<void()> onLoggedIn,
                              std::function<void()> onGivenUp)
    : login (std::move (context)),
      dialogs (std::move (windows)),
      parent (&component),
      continuation (std::move (onLoggedIn)),
      onFailure (std::move (onGivenUp))
{
}

// A dialog that is cancelled or closed drops the flow without calling it back.
UserLoginFlow::~UserLoginFlow()
{
    fail();
}

void UserLoginFlow::start (bool promptForUserName)
{
    mayPromptForUserName = promptForUserName;

    if (login.lock()->accountTokenProvider->getAccountIdentity().isEmpty())
    {
        showError (notSignedInText);
        fail();
    }
    else
    {
        runRequest (logInUser, &UserLoginFlow::onLoginResponse);
    }
}

void UserLoginFlow::fail()
{
    continuation = nullptr;

    if (const auto giveUp = std::exchange (onFailure, nullptr))
        giveUp();
}

void UserLoginFlow::goOn()
{
    onFailure = nullptr;

    if (const auto next = std::exchange (continuation, nullptr))
        next();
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
        else
            self->fail();
    };

    if (const auto windows = getDialogs())
        windows->runWithProgress (*parent, "Authenticating", job, onDone);
    else
        fail();
}

void UserLoginFlow::showError (const juce::String& text, std::function<void()> onDismissed)
{
    if (const auto windows = getDialogs())
        return windows->showError (*parent, text, std::move (onDismissed));

    // Before the exchange's views have put in their dialogs, the user is still told.
    if (parent != nullptr)
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, "Error", text, "OK", parent,
                                                juce::ModalCallbackFunction::create (
                                                    [onDismissed = std::move (onDismissed)] (int)
                                                    {
                                                        if (onDismissed)
                                                            onDismissed();
                                                    }));
}

void UserLoginFlow::showErrorAndAskAgain (const juce::String& text)
{
    showError (text, [self = shared_from_this()] { self->showRegisterWindow(); });
}

void UserLoginFlow::onLoginResponse (const LumenLoginResponse& response)
{
    if (response.errorText.isEmpty())
        return goOn();

    if (response.statusCode == noExchangeUser && mayPromptForUserName)
        return showRegisterWindow();

    if (response.statusCode != noExchangeUser)
        showError (response.errorText);

    fail();
}

void UserLoginFlow::showRegisterWindow()
{
    if (const auto windows = getDialogs())
        windows->askForUserName (*parent, chosenName,
                                 std::bind_front (&UserLoginFlow::onUserNameChosen, shared_from_this()));
    else
        fail();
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
    {
        // The profile's form carries the continuation on from here; a form that drops it ends the flow unfinished.
        getDialogs()->requestUserInfoEditForSignUp (*parent, [self = shared_from_this()] { self->goOn(); });
    }
    else if (response.statusCode == nameTaken || response.statusCode == nameInvalid)
    {
        showErrorAndAskAgain (response.errorText);
    }
    else
    {
        showError (response.errorText);
        fail();
    }
}
