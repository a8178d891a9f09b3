#pragma once

#include "ui/assistant/ChatbotComponent.h"
#include "ui/widgets/buttons/CloseButtonX.h"
#include "ui/widgets/dialogs/ModalOverlayComponent.h"

/** The assistant's panel in a frame with a close button. The editor gives it its design size, and an overlay that is
    visible exactly while the popup is. Hiding it keeps the conversation. */
class MixAssistantPopup : public AutoScalingMixin<juce::Component>
{
public:
    MixAssistantPopup (LumenPluginInterface::PluginProcessorInterface& plugin, ModalOverlayComponent& overlay,
                       LumenManager& manager, const juce::String& name = "MixAssistantPopup");

    void visibilityChanged() override { overlay.setVisible (isVisible()); }
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    CloseButtonX closeButton { "Exit Settings" };
    ChatbotComponent chatPanel;
    ModalOverlayComponent& overlay;
};
