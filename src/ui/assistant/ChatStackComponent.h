#pragma once

#include "ui/assistant/ChatBubbleComponent.h"
#include "ui/widgets/meters/LoadingAnimation.h"

/** A conversation as a column of bubbles, the user's on the right. It opens with a greeting, only ever grows, and
    chooses its own height. */
class ChatStackComponent : public AutoScalingMixin<juce::Component>
{
public:
    explicit ChatStackComponent (LumenPluginInterface::PluginProcessorInterface& plugin);

    void addMessage (const juce::String& text, ChatBubbleComponent::MessageType type, ChatBubbleComponent::Name name,
                     const std::vector<ChatBubbleComponent::Suggestion>& suggestions = {});

    /** One bubble of links to those of the service's suggestions that are installed, even if that is none. */
    void addSuggestions (const juce::Array<juce::var>& values);

    void showLoadingAnimation();
    void removeLoadingAnimation();
    bool hasLoadingAnimation() const { return loadingAnimation != nullptr; }

    void resized() override;

private:
    LumenPluginInterface::PluginProcessorInterface& plugin;
    std::vector<std::unique_ptr<ChatBubbleComponent>> bubbles;
    std::unique_ptr<LoadingAnimation> loadingAnimation;
};
