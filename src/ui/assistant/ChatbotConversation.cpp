/*
 * Runs the conversation behind the panel: configuration in, question out, reply into bubbles. A
 * broadcast message moves the state to Ready or Error, and only Ready lets a question go out.
 * Sending adds the user's bubble and the loading animation, then starts a request whose callback
 * ends in finishPendingReply. The animation is also the sign that a reply is pending, so it blocks
 * a second question until it is removed.
 */
#include "halden/core/Json.h"
#include "halden/juce_ext/Conversions.h"
#include "halden/juce_ext/net/JsonVar.h"
#include "ui/assistant/ChatbotComponent.h"
#include "ui/widgets/ControlStates.h"

namespace
{
using Halden::juce_ext::toJuceString;
using MessageType = ChatBubbleComponent::MessageType;
using Name = ChatBubbleComponent::Name;

constexpr auto failureText = "Whoops! It looks like your session timed out. Please try again.";
constexpr auto unexpectedErrorText = "Unexpected error";
constexpr float disabledSendAlpha = 0.875f;
} // namespace

void ChatbotComponent::actionListenerCallback (const juce::String& message)
{
    if (message != LumenMessages::assistantDataUpdated)
        return;

    applyAssistantConfiguration();
    updateVisibleControls();
}

void ChatbotComponent::applyAssistantConfiguration()
{
    const auto data = loginContext.getBroadcastData();
    const auto delivered = ChatbotConfiguration::fromJson (data);

    // An "error" member wins even over a configuration that is complete.
    if (delivered.has_value() && Halden::json::find (data, "error") == nullptr)
    {
        configuration = *delivered;
        state = State::Ready;
        return;
    }

    // The earlier configuration stays in its member, but the Error state keeps canSendMessage
    // false until a good one arrives.
    errorLabel.setText (toJuceString (Halden::json::getString (data, "error", unexpectedErrorText)),
                        juce::dontSendNotification);
    state = State::Error;
}

bool ChatbotComponent::canSendMessage() const
{
    return state == State::Ready && ! isAllWhitespace (messageEditor.getText().toStdString())
           && ! conversation.hasLoadingAnimation() && ! counter.isOverLimit();
}

void ChatbotComponent::handleTextChange()
{
    counter.update (messageEditor.getText());
    setEnabledWithAlpha (sendButton, canSendMessage(), disabledSendAlpha);
}

void ChatbotComponent::handleSendRequest()
{
    // Tested again because the button's look is not refreshed at each change of the conditions.
    if (! canSendMessage())
        return;

    sendUserMessage();
    // Has to come after sending: the editor is empty by now, so the counter starts over and the
    // button is disabled.
    handleTextChange();
}

void ChatbotComponent::sendUserMessage()
{
    // Taken before the editor is cleared, as both the bubble and the request need it.
    const auto message = messageEditor.getText();
    messageEditor.clear();
    unfocusAllComponents();

    conversation.addMessage (message, MessageType::User, Name::hidden);
    conversation.showLoadingAnimation();
    scrollToNewest();

    // finishPendingReply runs from this request's own callback, so it must not reset the member;
    // the next question replaces the finished request here.
    request = std::make_unique<ChatRequest> (message, configuration, conversationId,
                                             [this] (const auto& answer) { finishPendingReply (answer); });
}

void ChatbotComponent::finishPendingReply (const ChatRequest::Answer& answer)
{
    if (answer.has_value())
        handleReply (*answer);
    else
        addAssistantMessage (failureText, Name::shown, LineBreaks::removed);

    // The send button stays as it is until the text changes again, even when the next message was typed meanwhile.
    conversation.removeLoadingAnimation();
    scrollToNewest();
}

void ChatbotComponent::handleReply (const juce::String& answer)
{
    // Only a numbered list keeps its lines.
    const auto addOpening = [this] (const juce::String& opening)
    { addAssistantMessage (opening, Name::shown, opening.contains ("1. ") ? LineBreaks::kept : LineBreaks::removed); };

    const auto text = answer.toStdString();
    const auto block = extractJsonBlock (text);

    if (block.empty())
        return addOpening (answer);

    const auto [before, after] = splitAroundBlock (text, block);
    // A block that does not parse becomes a void var instead of an error, and the text around it
    // is still shown.
    const auto items = toValueArray (Halden::juce_ext::parseJsonAsVar (block).value_or (juce::var()));

    if (! before.empty())
        addOpening (toJuceString (before));

    if (! items.isEmpty())
        conversation.addSuggestions (items);

    // The closing text continues the same reply, so it carries no second name. It loses its line
    // breaks even if it holds a numbered list.
    if (! after.empty())
        addAssistantMessage (toJuceString (after), Name::hidden, LineBreaks::removed);
}

void ChatbotComponent::addAssistantMessage (const juce::String& text, Name name, LineBreaks lineBreaks)
{
    conversation.addMessage (lineBreaks == LineBreaks::kept ? text : removeLineBreaks (text), MessageType::Assistant,
                             name);
}
