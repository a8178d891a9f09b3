/*
 * Posts one message to the chat service on a background thread and delivers the reply on the
 * message thread. The constructor starts the thread, run stores the result of requestReply in
 * answer, and the async update hands it to the callback. Because answer is written before the
 * update is triggered and read only in it, it needs no lock.
 */
#include "ui/assistant/ChatRequest.h"

#include "halden/juce_ext/net/HttpRequest.h"
#include "halden/juce_ext/net/WebAddress.h"

#include <cstdio>

namespace
{
using Halden::juce_ext::HttpRequest;
using Halden::juce_ext::HttpResponse;

constexpr int waitForever = -1;
constexpr int redirectStatuses[] = { 301, 302, 303, 307, 308 };

/** Where a response redirects to, if that has the same scheme, host and port; otherwise empty. */
juce::String findOwnRedirect (const juce::String& address, const HttpResponse& response)
{
    if (std::ranges::count (redirectStatuses, response.statusCode) == 0)
        return {};

    // The search starts behind the scheme's two slashes, so they are not taken for the start of
    // the path. The origin includes the port, if there is one.
    const auto pathStart = address.indexOfAnyOf ("/?#", address.indexOf ("//") + 2);
    const auto origin = pathStart < 0 ? address : address.substring (0, pathStart);
    const auto location = response.headers["Location"].trim();

    // One leading slash means a path on the same host. Two would name a host, so such a location
    // goes on to the comparison below and fails it.
    if (location.startsWith ("/") && ! location.startsWith ("//"))
        return origin + location;

    // The added slash makes the whole origin match; without it, a longer host name or port with
    // the same beginning would pass.
    return location.startsWith (origin + "/") ? location : juce::String();
}

/** Redirects are followed here, so that the token stays with the host that it is meant for. */
HttpResponse post (const ChatbotConfiguration& configuration, const juce::String& body)
{
    auto address = configuration.endpointURL;
    HttpResponse response;

    // Allows the first request and maximumRedirects more. An empty address, which findOwnRedirect
    // returns for any response it does not follow, ends the loop and leaves that response as the
    // result. Each hop repeats the POST with the same body, whichever redirect status came.
    for (int hop = 0; hop <= HttpRequest::maximumRedirects && address.isNotEmpty(); ++hop)
    {
        auto request = HttpRequest::post (address, body);
        request.headers = "Authorization: Bearer " + Halden::juce_ext::toHeaderValue (configuration.token)
                          + "\r\nContent-Type: application/json";
        request.timeoutMs = ChatbotConfiguration::connectionTimeoutMs;
        request.followRedirects = false;

        response = request.send();
        address = findOwnRedirect (address, response);
    }

    return response;
}
} // namespace

ChatRequest::ChatRequest (juce::String text, ChatbotConfiguration service, std::string conversation,
                          std::function<void (const Answer&)> callback)
    : Thread ("Chat request"),
      message (std::move (text)),
      configuration (std::move (service)),
      conversationId (std::move (conversation)),
      onAnswer (std::move (callback))
{
    // If no thread starts, answer is still empty, so the callback is told of a failure instead of
    // never running.
    if (! startThread())
        triggerAsyncUpdate();
}

ChatRequest::~ChatRequest()
{
    // The thread uses this object's members, so it must end before they go, however long the
    // request takes. Cancelling comes second, as run could otherwise trigger a new update after
    // it.
    stopThread (waitForever);
    cancelPendingUpdate();
}

void ChatRequest::run()
{
    answer = requestReply();
    triggerAsyncUpdate();
}

ChatRequest::Answer ChatRequest::requestReply() const
{
    const auto response = post (configuration, buildRequestBody());
    logReplyStatus (response.statusCode);

    // An error's own text is shown like any answer.
    const auto reply = response.parseJson().value_or (juce::var());

    // An error status passes only with a "text" property. A successful object without one yields
    // an empty string, not a failure.
    if (reply.getDynamicObject() == nullptr || (! response.isSuccess() && ! reply.hasProperty ("text")))
        return std::nullopt;

    return reply["text"].toString();
}

juce::String ChatRequest::buildRequestBody() const
{
    // The service keeps the history under the conversation's id, so only the new message is sent.
    const juce::DynamicObject::Ptr newMessage (new juce::DynamicObject());
    newMessage->setProperty ("content", message + configuration.userInputHelper);
    newMessage->setProperty ("role", configuration.user);

    const juce::DynamicObject::Ptr body (new juce::DynamicObject());
    body->setProperty ("messages", juce::Array<juce::var> { juce::var (newMessage.get()) });
    body->setProperty ("chatbotId", configuration.chatbotId);
    body->setProperty ("stream", false);
    body->setProperty ("temperature", 0);
    body->setProperty ("model", configuration.model);
    body->setProperty ("conversationId", juce::String (conversationId));
    return juce::JSON::toString (body.get());
}

void ChatRequest::logReplyStatus (int statusCode)
{
    std::printf ("Chatbot returned HTTP %i \n", statusCode);
}
