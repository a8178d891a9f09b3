#include "ui/exchange/common/ExchangeRequests.h"

juce::Component& getAlertParent (juce::Component& view)
{
    auto* editor = AlertManager::findEditor (&view);
    return editor != nullptr ? *editor : *view.getTopLevelComponent();
}

void showActionError (juce::Component& view, const juce::String& title, const juce::String& message,
                      std::function<void()> onDismissed)
{
    const auto onClosed = [onDismissed = std::move (onDismissed)] (int)
    {
        if (onDismissed)
            onDismissed();
    };

    AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, title, message, "OK", &getAlertParent (view),
                               onClosed);
}

void showActionErrorOnce (juce::Component& view, const juce::String& title, const juce::String& message)
{
    constexpr auto shownMessage = "shownActionError";
    auto& parent = getAlertParent (view);

    for (auto* child : parent.getChildren())
        if (auto* open = dynamic_cast<juce::AlertWindow*> (child);
            open != nullptr && open->getName() == title && open->getProperties()[shownMessage] == message)
            return;

    if (auto* shown = AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, title, message, "OK", &parent))
        shown->getProperties().set (shownMessage, message);
}

void showRequestError (juce::Component& view, const juce::String& message)
{
    AlertManager::showMessage (juce::MessageBoxIconType::WarningIcon, "Error", message, "Close",
                               &getAlertParent (view));
}

void askToConfirm (juce::Component& view, const juce::String& title, const juce::String& question,
                   const juce::String& acceptText, const juce::String& declineText, std::function<void()> onAccepted)
{
    const auto onAnswer =
        [safeView = juce::Component::SafePointer (&view), onAccepted = std::move (onAccepted)] (int result)
    {
        if (result == 1 && safeView != nullptr)
            onAccepted();
    };

    AlertManager::showOkCancel (juce::MessageBoxIconType::NoIcon, title, question, acceptText, declineText,
                                &getAlertParent (view), onAnswer);
}

void askYesOrNo (juce::Component& view, const juce::String& title, const juce::String& question,
                 std::function<void()> onYes)
{
    askToConfirm (view, title, question, "Yes", "No", std::move (onYes));
}
