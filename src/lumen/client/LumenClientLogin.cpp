#include "lumen/client/LumenClient.h"

#include "lumen/client/ReplyReading.h"

using namespace ReplyReading;
using Halden::juce_ext::HttpResponse;

namespace
{
// The service answers a login with this status and no other.
constexpr int created = 201;
constexpr int unauthorised = 401;
constexpr int notFound = 404;

juce::String readNewSession (const HttpResponse& reply, LumenLoginResponse& response)
{
    const juce::String bearer = "Bearer ";
    const auto authorization = reply.headers["authorization"];

    if (! authorization.startsWith (bearer))
        return "Couldn't parse authorization header.";

    response.token = authorization.substring (bearer.length());
    response.loginUserName = reply.parseJson().value_or (juce::var())["username"].toString();
    return {};
}

juce::String readLogin (const HttpResponse& reply, LumenLoginResponse& response)
{
    response.statusCode = reply.statusCode;

    if (! reply.completed)
        return LumenClient::describeFailure (reply);

    if (reply.statusCode == unauthorised)
        return "Login failed";

    return reply.statusCode == created ? readNewSession (reply, response) : "Unexpected error occurred.";
}
} // namespace

juce::String LumenClient::loginV2 (const juce::String& accountToken, LumenLoginResponse& response) const
{
    const auto reply = sendWithToken ({ getAddress (LumenEndpoint::loginV2), "POST" }, accountToken, false);
    const auto error = readLogin (reply, response);

    if (error.isEmpty())
        response.anonymous = reply.parseJson().value_or (juce::var())["anon"];

    return error;
}

juce::String LumenClient::login (const juce::String& accountToken, LumenLoginResponse& response) const
{
    const auto reply = sendWithToken ({ getAddress (LumenEndpoint::login), "POST" }, accountToken, false);
    const auto error = readLogin (reply, response);

    return reply.completed && reply.statusCode == notFound ? "Please register user" : error;
}

juce::String LumenClient::registerUser (const LumenRegisterRequest& request, LumenLoginResponse& response) const
{
    const auto body = juce::JSON::toString (makeObject ({ { "username", request.userName } }));
    const auto address = getAddress (LumenEndpoint::registerUser).withPOSTData (body);
    const auto reply = sendWithToken ({ .url = address, .parametersInBody = true }, request.accountToken, false);

    response.statusCode = reply.statusCode;
    return reply.completed && reply.statusCode == created ? readNewSession (reply, response) : describeFailure (reply);
}

juce::String LumenClient::requestMagicLink (LumenMagicLinkResponse& response) const
{
    juce::var reply;
    auto error = performRequest ({ getAddress (LumenEndpoint::magicLink), "POST" }, response.statusCode, &reply,
                                 LumenSession::getAccountSession());
    if (error.isNotEmpty())
        return error;

    juce::String link;
    error = readUrlMember (reply, link);
    response.link = link.toStdString();
    return error;
}
