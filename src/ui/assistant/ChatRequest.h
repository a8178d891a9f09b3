#pragma once

#include "ui/assistant/ChatbotConfiguration.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <string>

/** One message on its way to the chat service, on a thread of its own and with copies of all that it needs.

    The callback runs once, later, on the message thread. Destroying the request cancels it, and drops the callback.
*/
class ChatRequest final : private juce::Thread, private juce::AsyncUpdater
{
public:
    /** The assistant's text, or nothing after any kind of failure. */
    using Answer = std::optional<juce::String>;

    ChatRequest (juce::String message, ChatbotConfiguration configuration, std::string conversationId,
                 std::function<void (const Answer&)> onAnswer);
    ~ChatRequest() override;

private:
    void run() override;
    void handleAsyncUpdate() override { onAnswer (answer); }

    Answer requestReply() const;
    juce::String buildRequestBody() const;
    static void logReplyStatus (int statusCode);

    const juce::String message;
    const ChatbotConfiguration configuration;
    const std::string conversationId;
    const std::function<void (const Answer&)> onAnswer;
    Answer answer;
};
