#include "lumen/client/LumenClient.h"

#include "halden/juce_ext/net/WebAddress.h"
#include "lumen/client/WebToken.h"

using Halden::juce_ext::HttpResponse;
using Halden::juce_ext::toHeaderValue;

namespace
{
constexpr int tokenMarginMinutes = 5;
constexpr int unauthorised = 401;
constexpr int serverError = 500;

juce::String buildHeaderBlock (const LumenEndpoints& endpoints)
{
    return "Quillon-Product-Name: " + toHeaderValue (endpoints.productName)
           + "\nQuillon-Product-Version: " + toHeaderValue (endpoints.productVersion)
           + "\nQuillon-Preset-API-Version: " + toHeaderValue (endpoints.presetApiVersion)
           + "\nQuillon-System-Information: " + toHeaderValue (endpoints.systemInformation);
}

juce::String getOrigin (const juce::URL& address)
{
    const auto port = address.getPort();
    return address.getScheme() + "://" + address.getDomain() + (port > 0 ? ":" + juce::String (port) : juce::String());
}
} // namespace

LumenClient::LumenClient (const LumenEndpoints& record) : endpoints (record), headerBlock (buildHeaderBlock (record)) {}

juce::String LumenClient::buildHeaders (const juce::String& block, const juce::URL& address, const juce::String& token,
                                        bool jsonContent)
{
    return block + "\nauthorization: Bearer " + toHeaderValue (token) + "\norigin: " + getOrigin (address)
           + (jsonContent ? "\nContent-Type: application/json" : "");
}

juce::String LumenClient::describeFailure (const HttpResponse& response)
{
    if (! response.completed)
        return "An error has occurred while trying to connect to the Discover server.\n"
               "Please check your internet connection and try again.";

    if (response.statusCode == serverError)
        return "Unexpected server error. Please try again later.";

    const auto reply = response.parseJson().value_or (juce::var());
    const auto& detail = reply["detail"];

    // A list or an object has no text that a user could read.
    return detail.toString().isEmpty() || detail.isObject() || detail.isArray() ? "Unexpected response from server"
                                                                                : detail.toString();
}

juce::var LumenClient::decodeTokenPayload (const juce::String& token)
{
    return WebToken::decodePayload (token);
}

bool LumenClient::isTokenValid (const juce::String& token)
{
    const auto expiryMs = WebToken::getExpiryMs (decodeTokenPayload (token));
    return expiryMs.has_value() && LumenSession::isValid (*expiryMs, tokenMarginMinutes);
}

juce::String LumenClient::performRequest (HttpRequest request, int& statusCode, juce::var* reply,
                                          LumenSession& session) const
{
    const auto response = sendWithToken (request, session.getState().token, ! request.parametersInBody);
    statusCode = response.statusCode;

    if (response.statusCode == unauthorised)
        session.clear();

    if (reply != nullptr)
        *reply = response.parseJson().value_or (*reply);

    return response.isSuccess() ? juce::String() : describeFailure (response);
}

juce::String LumenClient::performRequestOn (const juce::String& segment, HttpRequest request, int& statusCode,
                                            juce::var* reply, LumenSession& session) const
{
    // No escape keeps these from naming another route.
    if (segment.isEmpty() || segment == "." || segment == "..")
        return "Invalid request";

    request.url = request.url.getChildURL (juce::URL::addEscapeChars (segment, false));
    return performRequest (std::move (request), statusCode, reply, session);
}

HttpResponse LumenClient::sendWithToken (HttpRequest request, const juce::String& token, bool jsonContent) const
{
    jassert (request.headers.isEmpty());

    request.headers = buildHeaders (headerBlock, request.url, token, jsonContent);
    request.timeoutMs = endpoints.timeoutMs;
    return request.send();
}

juce::URL LumenClient::getAddress (LumenEndpoint endpoint) const
{
    return juce::URL::createWithoutParsing (endpoints.getAddress (endpoint));
}

juce::URL LumenClient::getProductAddress (LumenEndpoint endpoint) const
{
    return getAddress (endpoint).withParameter ("product_type", endpoints.productType);
}
