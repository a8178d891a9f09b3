#include "lumen/client/records/FeedRecords.h"

std::optional<CachedDataEntry> CachedDataEntry::fromJson (const nlohmann::json& json)
{
    try
    {
        return CachedDataEntry { json.at ("_namespace").get<std::string>(), json.at ("value"),
                                 json.at ("last_modified").get<std::int64_t>(),
                                 json.at ("expire_in_seconds").get<std::int32_t>() };
    }
    catch (const nlohmann::json::exception&)
    {
        return std::nullopt;
    }
}

nlohmann::json CachedDataEntry::toJson() const
{
    return { { "last_modified", lastModified },
             { "expire_in_seconds", expireInSeconds },
             { "_namespace", nameSpace },
             { "value", value } };
}
