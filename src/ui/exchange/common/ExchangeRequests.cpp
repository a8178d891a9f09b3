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

void showRequestError (juce::Component& view, const juce::String& message)
{
    AlertManager::showMessage (juce::MessageBoxIconType::WarningIcon, "Error", message, "Close",
                               &getAlertParent (view));
}

void askYesOrNo (juce::Component& view, const juce::String& title, const juce::String& question,
                 std::function<void()> onYes)
{
    const auto onAnswer = [safeView = juce::Component::SafePointer (&view), onYes = std::move (onYes)] (int result)
    {
        if (result == 1 && safeView != nullptr)
            onYes();
    };

    AlertManager::showOkCancel (juce::MessageBoxIconType::NoIcon, title, question, "Yes", "No", &getAlertParent (view),
                                onAnswer);
}
