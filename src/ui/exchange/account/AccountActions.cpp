#include "ui/exchange/account/AccountActions.h"

#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"

namespace
{
constexpr auto addressField = "Address", passwordField = "Password";

void signIn (LumenManager& manager, juce::Component& view, const juce::String& address, const juce::String& password,
             const std::function<void()>& onSignedIn, const std::function<void()>& onGivenUp)
{
    const auto askAgain = [&manager, safeView = juce::Component::SafePointer (&view), address, onSignedIn, onGivenUp]
    {
        if (safeView != nullptr)
            showSignInDialog (manager, *safeView.getComponent(), onSignedIn, address, onGivenUp);
        else if (onGivenUp)
            onGivenUp();
    };

    if (address.isEmpty() || password.isEmpty())
        return showActionError (view, "Error", "Please enter your e-mail address and password", askAgain);

    const auto job = [account = manager.autoLoginManager->accountTokenProvider, address, password]
    { return account->signIn (address, password); };

    const auto onReply = [&view, askAgain, onSignedIn] (const juce::String& errorText)
    {
        if (errorText.isEmpty())
            onSignedIn();
        else
            showActionError (view, "Error", errorText, askAgain);
    };

    MyThreadWithProgressWindowSelfDestruct::launchForResult ("Signing in", job, &view, onReply);
}
} // namespace

void showSignInDialog (LumenManager& manager, juce::Component& view, std::function<void()> onSignedIn,
                       const juce::String& initialAddress, std::function<void()> onGivenUp)
{
    auto window = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, "Account",
                                                   "Sign in to discover and share traces.", &view);

    window->addTextEditor (addressField, initialAddress, "E-mail address");
    window->addTextEditor (passwordField, {}, "Password", true);
    window->addButton ("Sign in", PanelAlerts::accepted, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", PanelAlerts::declined, juce::KeyPress (juce::KeyPress::escapeKey));

    const auto onAnswer = [&manager, &view, &form = *window, onSignedIn = std::move (onSignedIn),
                           onGivenUp = std::move (onGivenUp)] (int result)
    {
        if (result == PanelAlerts::accepted)
            signIn (manager, view, form.getTextEditorContents (addressField).trim(),
                    form.getTextEditorContents (passwordField), onSignedIn, onGivenUp);
        else if (onGivenUp)
            onGivenUp();
    };

    auto* firstEmptyField = window->getTextEditor (initialAddress.isEmpty() ? addressField : passwordField);
    AlertManager::showAlert (std::move (window), onAnswer);

    if (firstEmptyField->isShowing())
        firstEmptyField->grabKeyboardFocus();
}

void signOutOfAccount (LumenManager& manager, juce::Component& view, std::function<void()> onSignedOut)
{
    const auto account = manager.autoLoginManager->accountTokenProvider;

    const auto signOut = [account, &view, onSignedOut = std::move (onSignedOut)]
    {
        MyThreadWithProgressWindowSelfDestruct::launch (
            "Signing out", [account] { account->signOut(); }, &view, onSignedOut);
    };

    askYesOrNo (view, "Account", "Sign out of " + account->getAccountIdentity() + "?", signOut);
}
