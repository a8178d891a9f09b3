#pragma once

#include "lumen/LumenLoginDialogs.h"
#include "lumen/account/AutoLoginManager.h"

/** One attempt to log the user in, and to register a user name when the account has none.
    It lives in the callbacks of its dialogs, and stops without a word once the parent or the dialogs are gone.
    Whichever way it ends without going on to the continuation, it calls its failure callback, once.
*/
class UserLoginFlow final : public std::enable_shared_from_this<UserLoginFlow>
{
public:
    static constexpr auto notSignedInText = "Please log-in through the account section first.";

    UserLoginFlow (std::weak_ptr<AutoLoginManager> login, std::weak_ptr<LumenLoginDialogs> dialogs,
                   juce::Component& parent, std::function<void()> continuation, std::function<void()> onFailure);
    ~UserLoginFlow();

    void start (bool promptForUserName);

private:
    using Request = std::function<LumenLoginResponse (AutoLoginManager&)>;
    using ResponseHandler = void (UserLoginFlow::*) (const LumenLoginResponse&);

    std::shared_ptr<LumenLoginDialogs> getDialogs() const;
    void runRequest (Request request, ResponseHandler handleResponse);
    void showError (const juce::String& text, std::function<void()> onDismissed = {});
    void showErrorAndAskAgain (const juce::String& text);
    void fail();
    void goOn();

    void onLoginResponse (const LumenLoginResponse& response);
    void showRegisterWindow();
    void onUserNameChosen (const juce::String& name);
    void onRegisterResponse (const LumenLoginResponse& response);

    const std::weak_ptr<AutoLoginManager> login;
    const std::weak_ptr<LumenLoginDialogs> dialogs;
    juce::Component::SafePointer<juce::Component> parent;
    std::function<void()> continuation, onFailure;
    bool mayPromptForUserName = false;
    juce::String chosenName;
};
