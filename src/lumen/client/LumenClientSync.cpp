#include "lumen/client/LumenClient.h"

#include "halden/juce_ext/net/JsonVar.h"
#include "lumen/client/ReplyReading.h"

using namespace ReplyReading;

namespace
{
juce::var toVar (const UsageReport& report, const juce::String& productType)
{
    juce::Array<juce::var> entities;

    for (const auto& entity : report.entities)
        entities.add (makeObject ({ { "usage_id", juce::String (entity.usageId) },
                                    { "is_amp_pack", entity.isAmpPack },
                                    { "is_main_entity", entity.isMainEntity },
                                    { "is_exchange_entity", entity.isExchangeEntity } }));

    return makeObject ({ { "product_type", productType },
                         { "initial_tstamp", static_cast<juce::int64> (report.initialTimestampMs) },
                         { "total_usec", report.totalMicroseconds },
                         { "system_information_wrapper_type", report.system.wrapperType },
                         { "system_information_os_type", report.system.osType },
                         { "system_information_host_type", report.system.hostType },
                         { "usage_entities", entities } });
}
} // namespace

juce::String LumenClient::postConfigSync (const std::vector<ConfigNamespaceCache>& namespaces,
                                          LumenConfigSyncResponse& response) const
{
    const auto readNamespace = [&response, user = LumenSession::getUserName()] (const juce::var& object)
    {
        auto items = ConfigNamespaceCache::itemsFromJson (Halden::juce_ext::toJson (object["items"]));

        if (! items)
            return juce::String (invalidResponse);

        response.namespaces.emplace_back (readText (object, "name"), user).items = std::move (*items);
        return juce::String();
    };

    auto body = nlohmann::json::array();

    for (const auto& posted : namespaces)
        body.push_back ({ { "items", posted.itemsToJson() }, { "name", posted.name } });

    const auto text = body.dump (-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto address = getAddress (LumenEndpoint::configSync).withPOSTData (juce::String (text));

    juce::var reply;
    const auto error = performRequest ({ address }, response.statusCode, &reply, LumenSession::getAccountSession());
    return error.isNotEmpty() ? error : readObjects (reply, readNamespace);
}

juce::String LumenClient::postUsageReport (const std::vector<UsageReport>& reports) const
{
    juce::Array<juce::var> body;

    for (const auto& report : reports)
        body.add (toVar (report, endpoints.productType));

    const auto address = getAddress (LumenEndpoint::usageReports).getChildURL ("extended_report");
    const HttpRequest request { address.withPOSTData (juce::JSON::toString (body)) };

    int statusCode = 0;
    return performRequest (request, statusCode, nullptr, LumenSession::getAccountSession());
}
