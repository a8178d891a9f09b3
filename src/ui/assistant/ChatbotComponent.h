#pragma once

#include "lumen/LumenManager.h"
#include "ui/assistant/CharCounterComponent.h"
#include "ui/assistant/ChatRequest.h"
#include "ui/assistant/ChatStackComponent.h"
#include "ui/widgets/buttons/ExchangeWidget.h"

/** The assistant's panel: one conversation with the chat service, one message at a time.

    It waits for the service's configuration from the exchange, and follows each later one.
    A request goes on while the panel is hidden, and is cancelled when it is destroyed.
*/
class ChatbotComponent : public AutoScalingMixin<juce::Component>, private juce::ActionListener
{
public:
    enum class State
    {
        Loading,
        Ready,
        Error
    };

    ChatbotComponent (LumenPluginInterface::PluginProcessorInterface& plugin, LumenManager& manager);
    ~ChatbotComponent() override;

    State getState() const { return state; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    enum class LineBreaks
    {
        removed,
        kept
    };

    // The view.
    void setUpMessageEditor();
    void setUpSendButton();
    void setUpLabels();
    void layOutMessageRow();
    juce::Rectangle<int> getMessageRow (double sideMarginProportion) const;
    void updateVisibleControls();
    void scrollToNewest();

    // The conversation.
    void actionListenerCallback (const juce::String& message) override;
    void applyAssistantConfiguration();
    bool canSendMessage() const;
    void handleTextChange();
    void handleSendRequest();
    void sendUserMessage();
    void handleReply (const juce::String& answer);
    void addAssistantMessage (const juce::String& text, ChatBubbleComponent::Name name, LineBreaks lineBreaks);
    void finishPendingReply (const ChatRequest::Answer& answer);

    AutoLoginManager& loginContext;
    const std::string conversationId = juce::Uuid().toDashedString().toStdString();
    ChatbotConfiguration configuration;
    State state = State::Loading;

    juce::TextEditor messageEditor;
    FilmStripLMButton sendButton;
    CharCounterComponent counter;
    ChatStackComponent conversation;
    juce::Viewport viewport;
    juce::Label titleLabel { {}, "Hi, I'm Vesper, your Mix Assistant." };
    juce::Label subtitleLabel {
        {}, "Ask me about mixing tips, preset info, artists, or anything else you need help with."
    };
    juce::Label errorLabel { "Error", "Error: Could not connect to the server. Please try again later." };

    double endlessProgress = -1.0;
    juce::ProgressBar progressIndicator { endlessProgress };

    std::unique_ptr<ChatRequest> request;
};
