/*
 * Reads one request from a socket and writes one reply to it. Incoming bytes gather in "received":
 * readRequest takes the head off its front, then waits until the announced body is there.
 * writeReply sends the reply whole, cuts it short or stalls, as its delivery says. Both directions
 * wait in slices of pollMs, so that the server's stop flag is noticed soon even when the client is
 * silent.
 */
#include "exchange-standin/http/HttpConnection.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace standin
{
namespace
{
constexpr std::string_view endOfHead = "\r\n\r\n";
constexpr size_t chunkBytes = 1 << 14;

/** When a stalled reply gives up and closes its connection: never, except under Wine. Its WinINet applies no
    time-out that was given to the session, and a request whose handle another thread closes waits on, so a client
    there would wait for ever. */
double getStallDeadline ([[maybe_unused]] const Reply& reply)
{
#ifdef _WIN32
    // Wine's ntdll exports this function and the one of Windows does not.
    if (GetProcAddress (GetModuleHandleW (L"ntdll.dll"), "wine_get_version") != nullptr)
        return juce::Time::getMillisecondCounterHiRes() + reply.stallUnderWineMs;
#endif
    return std::numeric_limits<double>::infinity();
}

Request parseHead (const std::string& head)
{
    Request request;
    std::istringstream lines (head);
    std::string line;

    lines >> request.verb >> request.target;
    // Drops the rest of the request line, which is the protocol version.
    std::getline (lines, line);

    // Lines still end in a carriage return here, which trim removes. Only the first colon
    // separates, so "Host: a:80" keeps its port, and the last of several headers with one name
    // wins.
    while (std::getline (lines, line))
    {
        const auto text = juce::String::fromUTF8 (line.c_str());
        const auto name = text.upToFirstOccurrenceOf (":", false, false).toLowerCase();
        request.headers[name.toStdString()] = text.fromFirstOccurrenceOf (":", false, false).trim().toStdString();
    }

    return request;
}
} // namespace

HttpConnection::HttpConnection (juce::StreamingSocket& acceptedSocket, const std::atomic<bool>& stopFlag)
    : socket (acceptedSocket),
      stopping (stopFlag)
{
}

std::optional<Request> HttpConnection::readRequest()
{
    while (received.find (endOfHead) == std::string::npos)
        if (! receiveMore())
            return std::nullopt;

    const auto headLength = received.find (endOfHead);
    auto request = parseHead (received.substr (0, headLength));
    // What stays behind is the start of the body, which often arrives together with the head.
    received.erase (0, headLength + endOfHead.size());

    // Such a client holds its body back until it gets this answer.
    if (request.getHeader ("expect") == "100-continue")
        send ("HTTP/1.1 100 Continue\r\n\r\n");

    // A missing header gives an empty text, which strtoull turns into 0.
    const auto bodyLength = std::strtoull (request.getHeader ("content-length").c_str(), nullptr, 10);

    while (received.size() < bodyLength)
        if (! receiveMore())
            return std::nullopt;

    request.body = received.substr (0, static_cast<size_t> (bodyLength));
    return request;
}

void HttpConnection::writeReply (const Reply& reply)
{
    if (reply.delivery == Reply::Delivery::stall)
    {
        // Reading on is how a hang-up is noticed. Whatever the client still sends is thrown away,
        // so that the buffer does not grow during a long stall.
        for (const auto deadline = getStallDeadline (reply); receiveMore (deadline);)
            received.clear();

        return;
    }

    std::ostringstream head;
    head << "HTTP/1.1 " << reply.status << " Status\r\n";

    const auto writeHeaders = [&head] (auto begin, auto end)
    {
        for (auto header = begin; header != end; ++header)
            head << header->first << (header->first.empty() ? "" : ": ") << header->second << "\r\n";
    };

    // Limited to the number of headers there are: 5 with three headers puts all three first.
    const auto framingAt = reply.headers.begin()
                           + static_cast<std::ptrdiff_t> (std::min (reply.headersBeforeFraming, reply.headers.size()));
    writeHeaders (reply.headers.begin(), framingAt);
    head << "Content-Type: " << reply.contentType << "\r\n"
         << "Content-Length: " << reply.body.size() << "\r\n"
         << "Connection: close\r\n";
    writeHeaders (framingAt, reply.headers.end());
    head << "\r\n";

    // The head has already announced the full size: a body of 101 bytes is cut to 50, and the
    // client misses the other 51.
    const auto length = reply.delivery == Reply::Delivery::cutShort ? reply.body.size() / 2 : reply.body.size();
    send (head.str() + reply.body.substr (0, length));
}

bool HttpConnection::receiveMore (double deadline)
{
    while (! stopping && juce::Time::getMillisecondCounterHiRes() < deadline)
    {
        const auto ready = socket.waitUntilReady (true, pollMs);

        if (ready == 0)
            continue;

        std::array<char, chunkBytes> chunk;
        const auto numRead = ready < 0 ? -1 : socket.read (chunk.data(), static_cast<int> (chunk.size()), false);

        // Zero after a ready socket means that the client has closed its side, and a negative
        // number is an error.
        if (numRead <= 0)
            return false;

        received.append (chunk.data(), static_cast<size_t> (numRead));
        return true;
    }

    return false;
}

// Sends at most chunkBytes at a time and moves on by what the socket really took: 40000 bytes need
// at least three writes. On an error or a stop the rest is dropped without a report to the caller.
void HttpConnection::send (std::string_view bytes)
{
    while (! bytes.empty() && ! stopping)
    {
        const auto ready = socket.waitUntilReady (false, pollMs);

        if (ready == 0)
            continue;

        const auto numToWrite = static_cast<int> (std::min (bytes.size(), chunkBytes));
        const auto numWritten = ready < 0 ? -1 : socket.write (bytes.data(), numToWrite);

        if (numWritten <= 0)
            return;

        bytes.remove_prefix (static_cast<size_t> (numWritten));
    }
}
} // namespace standin
