#include "lumen/client/LumenClient.h"

#include "lumen/client/ReplyReading.h"

using namespace ReplyReading;

namespace
{
constexpr auto binaryContent = "application/octet-stream";

LumenSession& userSession()
{
    return LumenSession::getUserSession();
}
} // namespace

juce::String LumenClient::getUserInfo (LumenUserInfoResponse& response) const
{
    juce::var reply;
    const auto error =
        performRequest ({ getAddress (LumenEndpoint::userInfo) }, response.statusCode, &reply, userSession());

    if (error.isNotEmpty())
        return error;

    if (! isObject (reply))
        return invalidResponse;

    response.user = parseUserInfo (reply);
    return {};
}

juce::String LumenClient::searchUsers (const juce::String& searchText, LumenUserSearchResponse& response) const
{
    const auto readMatch = [&response] (const juce::var& match)
    {
        response.matches.add ({ match["name"].toString(), match["id"].toString() });
        return juce::String();
    };

    const auto address = getProductAddress (LumenEndpoint::searchUser).withParameter ("search", searchText);

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, userSession());
    return error.isNotEmpty() ? error : readObjects (reply, readMatch);
}

juce::String LumenClient::followUser (const juce::String& userName, int& statusCode) const
{
    return performRequestOn (userName, { getAddress (LumenEndpoint::follow), "POST" }, statusCode, nullptr,
                             userSession());
}

juce::String LumenClient::unfollowUser (const juce::String& userName, int& statusCode) const
{
    return performRequestOn (userName, { getAddress (LumenEndpoint::follow), "DELETE" }, statusCode, nullptr,
                             userSession());
}

juce::String LumenClient::getFollowers (const juce::String& userName, LumenUserListResponse& response) const
{
    return getUserList (LumenEndpoint::followers, userName, response);
}

juce::String LumenClient::getFollowees (const juce::String& userName, LumenUserListResponse& response) const
{
    return getUserList (LumenEndpoint::followees, userName, response);
}

juce::String LumenClient::getUserList (LumenEndpoint endpoint, const juce::String& userName,
                                       LumenUserListResponse& response) const
{
    juce::var reply;
    const auto error =
        performRequestOn (userName, { getAddress (endpoint) }, response.statusCode, &reply, userSession());
    return error.isNotEmpty() ? error : parseUserList (reply, response.users);
}

juce::String LumenClient::uploadProfilePicture (const LumenProfileUpdate& update, int& statusCode) const
{
    // The service takes only a multipart form here, and JUCE writes one only when it holds a file.
    auto form = getAddress (LumenEndpoint::userInfo).withDataToUpload ("placeholder", "placeholder", {}, binaryContent);

    if (update.bio)
        form = form.withParameter ("bio", *update.bio);

    if (update.picture)
        form = form.withDataToUpload ("profile_pic", "profile_pic", *update.picture, binaryContent);

    return performRequest ({ .url = form, .verb = "POST", .parametersInBody = true }, statusCode, nullptr,
                           userSession());
}

juce::String LumenClient::enableMonetization (LumenTextPair& response) const
{
    const HttpRequest request { getAddress (LumenEndpoint::enableMonetization), "POST" };

    juce::var reply;
    const auto error = performRequest (request, response.statusCode, &reply, userSession());
    return error.isNotEmpty() ? error : readUrlMember (reply, response.url);
}

juce::String LumenClient::getEula (const juce::String& documentName, LumenDocument& response) const
{
    const auto address = getProductAddress (LumenEndpoint::eula).withParameter ("name", documentName);

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, LumenSession::getAccountSession());

    if (error.isNotEmpty())
        return error;

    if (! isObject (reply))
        return invalidResponse;

    response.id = readText (reply, "id");
    response.name = readText (reply, "name");
    response.contents = readText (reply, "contents");
    response.version = reply["version"];
    return {};
}
