#pragma once

#include "halden/juce_ext/net/RequestCanceller.h"

#include <optional>
#include <string>

namespace Halden::juce_ext
{
struct HttpResponse
{
    /** A whole reply arrived. False when the request was refused, failed, was cut short or was cancelled. */
    bool completed = false;
    int statusCode = 0;
    juce::StringPairArray headers; // names compare ignoring case; values come without the blanks around them
    std::string body;              // stays empty for a download

    bool isSuccess() const noexcept { return completed && statusCode >= 200 && statusCode < 300; }

    /** The body as a JSON value; nothing when it is not JSON. */
    std::optional<juce::var> parseJson() const;
};

/** One blocking HTTP exchange.

    Only http and https addresses are opened, and a request with an authorization header needs https
    or the loopback interface. Each address that a redirect leads to must meet the same rule, or the
    request ends unfinished; once a redirect leaves the first address's scheme, host and port, the
    request goes on without its credentials (Authorization, Proxy-Authorization, Cookie). A request ends early when its
   canceller is cancelled, and also when the calling juce::Thread or juce::ThreadPoolJob is asked to exit, so most
   callers need no canceller.
*/
struct HttpRequest
{
    static constexpr int defaultTimeoutMs = 10000;
    static constexpr int maximumRedirects = 5;
    static constexpr juce::int64 maximumBodyBytes = 256LL << 20;
    static constexpr juce::int64 maximumFileBytes = 4LL << 30;

    /** A GET of an address exactly as it is written, which keeps a signed query intact. */
    static HttpRequest get (const juce::String& address);

    /** A POST of a text, to an address exactly as it is written. */
    static HttpRequest post (const juce::String& address, const juce::String& body);

    HttpResponse send (RequestCanceller* canceller = nullptr) const;

    /** Writes the body into a file, which is created or replaced only when the response is a success. */
    HttpResponse downloadTo (const juce::File& target, RequestCanceller* canceller = nullptr) const;

    juce::URL url;
    juce::String verb {};    // empty: POST when there is a body, GET otherwise
    juce::String headers {}; // whole lines; pass foreign values through toHeaderValue()
    bool parametersInBody = false;
    int timeoutMs = defaultTimeoutMs;
    bool followRedirects = true;
};
} // namespace Halden::juce_ext
