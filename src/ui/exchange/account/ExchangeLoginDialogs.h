#pragma once

#include "lumen/LumenManager.h"

/** The windows of a login and of a new user's sign-up. They open in the exchange window when the action came from
    there, and otherwise in the editor. It holds nothing of either, so the manager may keep it after they have gone. */
class ExchangeLoginDialogs final : public LumenLoginDialogs
{
public:
    explicit ExchangeLoginDialogs (LumenManager& exchangeManager) : manager (exchangeManager) {}

    void showError (juce::Component& parent, const juce::String& text, Callback onDismissed) override;
    void runWithProgress (juce::Component& parent, const juce::String& title, Callback job, Callback onDone) override;
    void askForUserName (juce::Component& parent, const juce::String& initialName,
                         std::function<void (const juce::String&)> onSave) override;
    void requestUserInfoEditForSignUp (juce::Component& parent, Callback continuation) override;

private:
    LumenManager& manager;
};
