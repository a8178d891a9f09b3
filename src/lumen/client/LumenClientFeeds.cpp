#include "lumen/client/LumenClient.h"

#include "halden/juce_ext/net/JsonVar.h"
#include "lumen/client/ReplyReading.h"

using namespace ReplyReading;
using Halden::juce_ext::toJson;

namespace
{
constexpr auto tracePackText = "trace_pack";
constexpr auto downloadablePackText = "downloadable_pack";

LumenSession& accountSession()
{
    return LumenSession::getAccountSession();
}

LumenDownloadablePack readPack (const juce::var& object)
{
    return { .id = readText (object, "id"),
             .title = readText (object, "title"),
             .description = readText (object, "description"),
             .image = readText (object, "image"),
             .imageUrl = readText (object, "image_url"),
             .releaseDate = readText (object, "release_date"),
             .version = object["version"],
             .entityMetadata = toJson (object["entity_metadata"]),
             .fileNameInBucket = readText (object, "_filename_in_bucket") };
}

juce::String readAnnouncement (const juce::var& object, std::vector<LumenAnnouncement>& announcements)
{
    const auto type = readText (object, "notification_type");

    if (type != tracePackText && type != downloadablePackText)
        return "Invalid notification type in response";

    if (type == tracePackText && ! isObject (object["preset"]))
        return invalidResponse;

    auto& announcement = announcements.emplace_back();
    announcement.id = readText (object, "id");
    announcement.title = readText (object, "title");
    announcement.description = readText (object, "description");
    announcement.releaseDate = readText (object, "release_date");
    announcement.image = readText (object, "image");
    announcement.imageUrl = readText (object, "image_url");
    announcement.seen = object["seen"];

    if (type == tracePackText)
    {
        announcement.preset = LumenClient::parseEntity (object["preset"]);
        return {};
    }

    announcement.notificationType = LumenNotificationType::downloadablePack;
    announcement.version = static_cast<int> (object["version"]);
    announcement.entityMetadata.emplace (toJson (object["entity_metadata"]));

    // Unlike the list of packs, an announcement spells this name without a leading underscore.
    announcement.fileNameInBucket = readText (object, "filename_in_bucket");
    return {};
}
} // namespace

juce::String LumenClient::getPopularPacks (LumenJsonResponse& response) const
{
    const auto address = getProductAddress (LumenEndpoint::usageReports).getChildURL ("popular");

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, accountSession());

    if (error.isEmpty())
        response.value = toJson (reply);

    return error;
}

juce::String LumenClient::getDownloadablePacks (LumenDownloadablePacksResponse& response) const
{
    const auto addPack = [&response] (const juce::var& object)
    {
        response.packs.push_back (readPack (object));
        return juce::String();
    };

    const auto address = getProductAddress (LumenEndpoint::downloadablePacks);

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, accountSession());
    return error.isNotEmpty() ? error : readObjects (reply, addPack);
}

juce::String LumenClient::requestPackDownloadUrl (const std::string& packId, LumenStringResponse& response) const
{
    const HttpRequest request { getAddress (LumenEndpoint::downloadablePacks).getChildURL ("download"), "POST" };

    juce::var reply;
    auto error = performRequestOn (packId, request, response.statusCode, &reply, accountSession());

    if (error.isNotEmpty())
        return error;

    juce::String address;
    error = readUrlMember (reply, address);
    response.value = address.toStdString();
    return error;
}

juce::String LumenClient::getProductDataBroadcast (const std::string& nameSpace,
                                                   LumenCachedDataResponse& response) const
{
    const auto address = getProductAddress (LumenEndpoint::productData).withParameter ("namespace", nameSpace);

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, accountSession());

    if (error.isNotEmpty())
        return error;

    if (! isObject (reply))
        return invalidResponse;

    auto json = toJson (reply);
    json["_namespace"] = toJson (reply["namespace"]);
    const auto entry = CachedDataEntry::fromJson (json);

    if (! entry)
        return invalidResponse;

    response.entry = *entry;
    return {};
}

juce::String LumenClient::getAnnouncements (LumenAnnouncementsResponse& response) const
{
    const auto read = [&response] (const juce::var& object)
    { return readAnnouncement (object, response.announcements); };
    const auto address = getProductAddress (LumenEndpoint::announcements);

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, accountSession());
    return error.isNotEmpty() ? error : readObjects (reply, read);
}

juce::String LumenClient::markAnnouncementsSeen (const LumenSeenList& seen, int& statusCode) const
{
    auto body = nlohmann::json::array();

    for (const auto& [id, type] : seen)
    {
        const auto* typeText = type == LumenNotificationType::tracePack ? tracePackText : downloadablePackText;
        body.push_back ({ { "id", id }, { "notification_type", typeText } });
    }

    const auto address = getAddress (LumenEndpoint::announcements).getChildURL ("seen");
    return performRequest ({ address.withPOSTData (juce::String (body.dump())) }, statusCode, nullptr,
                           accountSession());
}
