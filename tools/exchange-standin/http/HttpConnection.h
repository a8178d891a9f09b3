#pragma once

#include "exchange-standin/http/HttpMessage.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <limits>
#include <optional>

namespace standin
{
/** The wire format of one accepted connection. Every wait for the client ends once the stop flag is set. */
class HttpConnection
{
public:
    static constexpr int pollMs = 10;

    HttpConnection (juce::StreamingSocket& socket, const std::atomic<bool>& stopFlag);

    /** A request without a length has no body. Nothing when the client hangs up first. */
    std::optional<Request> readRequest();
    void writeReply (const Reply& reply);

private:
    /** False when the client hangs up, the stop flag is set or the deadline, a millisecond counter, passes. */
    bool receiveMore (double deadline = std::numeric_limits<double>::infinity());
    void send (std::string_view bytes);

    juce::StreamingSocket& socket;
    const std::atomic<bool>& stopping;
    std::string received;
};
} // namespace standin
