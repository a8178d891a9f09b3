#pragma once

#include "lumen/LumenPluginInterface.h"
#include "ui/assistant/ChatText.h"
#include "ui/widgets/view/AutoScaling.h"

/** One speech bubble, as tall as its text needs. It paints only the left part of its width.
    Its lines may carry suggested profiles, which load on a click. */
class ChatBubbleComponent : public AutoScalingMixin<juce::Component>
{
public:
    enum class MessageType
    {
        User,
        Assistant
    };

    enum class Name
    {
        hidden,
        shown ///< above the text; the user has none
    };

    struct Suggestion
    {
        juce::String profile, pack;
    };

    ChatBubbleComponent (LumenPluginInterface::PluginProcessorInterface& plugin, const juce::String& text,
                         MessageType type, Name name, const std::vector<Suggestion>& suggestions);
    ~ChatBubbleComponent() override;

    MessageType getMessageType() const { return messageType; }

    /** As it is shown: with the name, and without the bold markers. */
    const juce::String& getText() const { return content.text; }

    /** The painted width, in pixels. */
    float getBubbleWidth() const { return bubbleWidth; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct SuggestionRow;

    void updateTextLayout();
    void placeRow (SuggestionRow& row, int centreY);
    void openSuggestion (const Suggestion& suggestion);

    LumenPluginInterface::PluginProcessorInterface& plugin;
    const MessageType messageType;
    TextWithBoldRanges content;
    juce::TextLayout textLayout;
    float bubbleWidth = 0.0f;
    std::vector<std::unique_ptr<SuggestionRow>> rows;
};
