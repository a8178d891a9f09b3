#include "lumen/usage/UsageRecords.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace
{
auto getSortKey (const UsageEntity& entity)
{
    return std::tie (entity.usageId, entity.isMainEntity, entity.isExchangeEntity, entity.isAmpPack);
}

const char* toField (bool flag)
{
    return flag ? "1|" : "0|";
}
} // namespace

UsageSnapshot UsageSnapshot::fromEntities (std::vector<UsageEntity> entities)
{
    auto array = nlohmann::json::array();

    for (const auto& entity : entities)
        array.push_back ({ { "mId", entity.usageId },
                           { "mIsAmpPack", entity.isAmpPack },
                           { "mIsMainEntity", entity.isMainEntity },
                           { "mIsExchangeEntity", entity.isExchangeEntity } });

    std::ranges::sort (entities, {}, getSortKey);
    std::string signature;

    for (const auto& entity : entities)
        signature += entity.usageId + "|" + toField (entity.isMainEntity) + toField (entity.isExchangeEntity)
                     + toField (entity.isAmpPack);

    return { array.dump (-1, ' ', false, nlohmann::json::error_handler_t::replace), signature };
}

std::vector<UsageEntity> UsageSnapshot::getEntities() const
{
    std::vector<UsageEntity> entities;

    for (auto& object : nlohmann::json::parse (entitiesJson, nullptr, false))
        if (object.is_object() && object["mId"].is_string())
            entities.push_back ({ object["mId"].get<std::string>(), object["mIsAmpPack"] == true,
                                  object["mIsMainEntity"] == true, object["mIsExchangeEntity"] == true });

    return entities;
}
