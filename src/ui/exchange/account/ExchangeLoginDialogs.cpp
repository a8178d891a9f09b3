#include "ui/exchange/account/ExchangeLoginDialogs.h"

#include "ui/exchange/LumenMainComponent.h"
#include "ui/exchange/account/RegisterWindow.h"
#include "ui/exchange/account/UserProfileEditor.h"
#include "ui/exchange/common/ExchangeRequests.h"
#include "ui/exchange/common/PanelAlerts.h"
#include "ui/exchange/monetization/MonetizationFlow.h"
#include "ui/widgets/view/EditorRoot.h"

namespace
{
juce::Component& findHolder (juce::Component& parent)
{
    auto* window = findHost<LumenMainComponent> (&parent);
    return window != nullptr && window->isVisible() ? *window : getAlertParent (parent);
}

LumenUserInfoResponse fetchOwnRecord (const LumenClient& client)
{
    LumenUserInfoResponse reply;
    reply.errorText = client.getUserInfo (reply);
    return reply;
}

void showProfileEditor (LumenManager& manager, juce::Component& holder, const LumenUserInfo& user,
                        std::function<void()> continuation)
{
    auto editor = std::make_unique<UserProfileEditor> (user, manager);
    auto window = AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, {}, {}, &holder);

    window->addCustomComponent (editor.get());
    window->addButton ("Save", PanelAlerts::accepted, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Skip", PanelAlerts::declined, juce::KeyPress (juce::KeyPress::escapeKey));

    const auto onAnswer = [&manager, &holder, &shown = *editor, user, continuation] (int result)
    {
        if (result == PanelAlerts::accepted)
            shown.saveChanges();

        showMonetizationSignupIfEligible (manager, holder, user, continuation);
    };

    AlertManager::showAlert (std::move (window), onAnswer, std::move (editor), 0);
}
} // namespace

void ExchangeLoginDialogs::showError (juce::Component& parent, const juce::String& text, Callback onDismissed)
{
    showActionError (parent, "Error", text, std::move (onDismissed));
}

void ExchangeLoginDialogs::runWithProgress (juce::Component& parent, const juce::String& title, Callback job,
                                            Callback onDone)
{
    MyThreadWithProgressWindowSelfDestruct::launch (title, std::move (job), &findHolder (parent), std::move (onDone));
}

void ExchangeLoginDialogs::askForUserName (juce::Component& parent, const juce::String& initialName,
                                           std::function<void (const juce::String&)> onSave)
{
    auto form = std::make_unique<RegisterWindow>();
    auto& nameField = form->nameField;
    nameField.setText (initialName, false);

    const auto onAnswer = [&nameField, onSave = std::move (onSave)] (int result)
    {
        if (result == PanelAlerts::accepted)
            onSave (nameField.getText());
    };

    PanelAlerts::show (std::move (form), findHolder (parent), onAnswer);

    if (nameField.isShowing())
        nameField.grabKeyboardFocus();
}

void ExchangeLoginDialogs::requestUserInfoEditForSignUp (juce::Component& parent, Callback continuation)
{
    auto& holder = findHolder (parent);

    // The holder may outlive the view whose action waits.
    const auto resume = [safeParent = juce::Component::SafePointer (&parent), continuation = std::move (continuation)]
    {
        if (safeParent != nullptr && continuation)
            continuation();
    };

    const auto onReply = [&exchange = manager, &holder, resume] (const LumenUserInfoResponse& reply)
    {
        if (reply.errorText.isEmpty())
            showProfileEditor (exchange, holder, reply.user, resume);
        else
            showRequestError (holder, reply.errorText);
    };

    runExchangeRequest (manager, holder, "Loading", fetchOwnRecord, onReply);
}
