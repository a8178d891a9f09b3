#include "lumen/client/LumenClient.h"

#include "lumen/client/ReplyReading.h"

using namespace ReplyReading;

namespace
{
LumenSession& userSession()
{
    return LumenSession::getUserSession();
}

juce::URL withFile (const juce::URL& form, const juce::String& fieldName, const LumenRequestPart& part)
{
    // JUCE writes the name between quotes into a header line, as it is.
    const auto fileName = Halden::juce_ext::toHeaderValue (part.fileName).replaceCharacters ("\"\\", "__");
    return form.withDataToUpload (fieldName, fileName, part.fileData, "application/octet-stream");
}

/** Adds the fields that an item and a folder have in common. */
template <typename UploadRequest>
juce::URL withDescription (juce::URL form, const UploadRequest& request)
{
    form = form.withParameter ("name", request.name)
               .withParameter ("hidden", request.hidden.value_or (false) ? "true" : "false")
               .withParameter ("entity_metadata", juce::JSON::toString (request.entityMetadata));

    if (request.impersonateUserId)
        form = form.withParameter ("impersonate_user_id", *request.impersonateUserId);

    return form;
}

juce::String readDiscoverItem (const juce::var& object, std::vector<DiscoverItemEntity>& items)
{
    const auto type = readText (object, "item_type");

    if (type != "preset" && type != "downloadable_pack")
        return "Invalid item type in response";

    auto& item = items.emplace_back();
    item.title = readText (object, "title");
    item.releaseDate = readText (object, "release_date");
    item.image = readText (object, "image");
    item.imageUrl = readText (object, "image_url");
    item.showReleaseDate = object["show_release_date"];
    item.itemType = type == "preset" ? DiscoverItemType::preset : DiscoverItemType::downloadablePack;

    if (item.itemType == DiscoverItemType::preset && isObject (object["preset"]))
        item.preset = LumenClient::parseEntity (object["preset"]);

    return {};
}

juce::String readDiscover (const juce::var& reply, DiscoverResponse& response)
{
    const auto readPage = [&response] (const juce::var& object)
    {
        LumenPage page;
        const auto error = LumenClient::parsePage (object, page);

        if (error.isEmpty())
            response.presetResults.add (std::move (page));

        return error;
    };

    const auto readItem = [&response] (const juce::var& object)
    { return readDiscoverItem (object, response.discoverItems); };

    const auto readCreator = [&response] (const juce::var& object)
    {
        response.topCreators.push_back (LumenClient::parseUserInfo (object));
        return juce::String();
    };

    if (! isObject (reply))
        return invalidResponse;

    if (! reply["preset_results"].isArray())
        return "Invalid response - missing preset_results";

    if (const auto error = readObjects (reply["preset_results"], readPage); error.isNotEmpty())
        return error;

    if (! reply["discover_items"].isArray())
        return "Invalid response - missing discover_items";

    if (const auto error = readObjects (reply["discover_items"], readItem); error.isNotEmpty())
        return error;

    return reply["top_creators"].isArray() ? readObjects (reply["top_creators"], readCreator) : juce::String();
}

juce::String readDownloads (const juce::var& reply, LumenDownloadResponse& response)
{
    response.urls.clear();

    if (const auto error = readUrlMember (reply, response.url); error.isNotEmpty() || ! reply["urls"].isArray())
        return error;

    for (const auto& element : *reply["urls"].getArray())
    {
        juce::String address;

        if (const auto error = readAddress (element, address); error.isNotEmpty())
            return error;

        response.urls.add (address);
    }

    return {};
}
} // namespace

juce::String LumenClient::searchPresets (const LumenSearchQuery& query, LumenPageResponse& response,
                                         bool useAccountSession) const
{
    const auto address =
        LumenSearchParams (query, endpoints.productType).addToQuery (getAddress (LumenEndpoint::presets));
    auto& session = useAccountSession ? LumenSession::getAccountSession() : userSession();

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, session);
    return error.isNotEmpty() ? error : parsePage (reply, response.page);
}

juce::String LumenClient::getDiscover (const juce::Array<LumenSearchQuery>& queries, DiscoverResponse& response) const
{
    juce::Array<juce::var> requests;

    for (const auto& query : queries)
        requests.add (LumenSearchParams (query, endpoints.productType).toVar());

    const auto body =
        makeObject ({ { "preset_requests", requests }, { "discover_product_type", endpoints.productType } });
    const auto address = getAddress (LumenEndpoint::discover).withPOSTData (juce::JSON::toString (body));

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, userSession());
    return error.isNotEmpty() ? error : readDiscover (reply, response);
}

juce::String LumenClient::requestPresetDownloads (const LumenDownloadRequest& request,
                                                  LumenDownloadResponse& response) const
{
    // The service counts only a POST as a download.
    const HttpRequest download { getAddress (LumenEndpoint::download), request.audition ? "GET" : "POST" };

    juce::var reply;
    const auto error = performRequestOn (request.itemId, download, response.statusCode, &reply, userSession());
    return error.isNotEmpty() ? error : readDownloads (reply, response);
}

juce::String LumenClient::deletePreset (const juce::String& itemId, int& statusCode) const
{
    return performRequestOn (itemId, { getAddress (LumenEndpoint::presets), "DELETE" }, statusCode, nullptr,
                             userSession());
}

juce::String LumenClient::addBookmark (const juce::String& itemId, int& statusCode) const
{
    return performRequestOn (itemId, { getAddress (LumenEndpoint::bookmark), "POST" }, statusCode, nullptr,
                             userSession());
}

juce::String LumenClient::removeBookmark (const juce::String& itemId, int& statusCode) const
{
    return performRequestOn (itemId, { getAddress (LumenEndpoint::bookmark), "DELETE" }, statusCode, nullptr,
                             userSession());
}

juce::String LumenClient::uploadPreset (const PostPresetRequest& request, int& statusCode) const
{
    return sendPreset ("POST", request, statusCode);
}

juce::String LumenClient::updatePreset (const PostPresetRequest& request, int& statusCode) const
{
    return sendPreset ("PUT", request, statusCode);
}

juce::String LumenClient::sendPreset (const char* verb, const PostPresetRequest& request, int& statusCode) const
{
    auto form = getProductAddress (LumenEndpoint::presets).withParameter ("entity_type", request.entityType);
    form = withDescription (form, request);

    if (request.presetFolderId.isNotEmpty())
        form = form.withParameter ("preset_folder_id", request.presetFolderId);

    form = withFile (form, "preset_file", request);
    return performRequest ({ .url = form, .verb = verb, .parametersInBody = true }, statusCode, nullptr, userSession());
}

juce::String LumenClient::uploadFolder (const LumenFolderUploadRequest& request, int& statusCode) const
{
    auto form = withDescription (getProductAddress (LumenEndpoint::folderUpload), request);
    juce::Array<juce::var> presets;

    for (const auto& part : request.parts)
    {
        const auto fieldName = "fpn_" + juce::String (presets.size());
        form = withFile (form, fieldName, part);

        presets.add (makeObject ({ { "name", part.name },
                                   { "entity_type", part.entityType },
                                   { "entity_metadata", part.entityMetadata },
                                   { "file_parameter_name", fieldName } }));
    }

    form = form.withParameter ("presets", juce::JSON::toString (presets));
    return performRequest ({ .url = form, .verb = "POST", .parametersInBody = true }, statusCode, nullptr,
                           userSession());
}
