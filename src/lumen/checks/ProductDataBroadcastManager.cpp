#include "lumen/checks/ProductDataBroadcastManager.h"

#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"
#include "lumen/support/LumenClock.h"

namespace
{
constexpr auto cacheKey = "lm_assistant_broadcast_data";
constexpr auto assistantNamespace = "assistant";
constexpr int msPerSecond = 1000;
} // namespace

ProductDataBroadcastManager::ProductDataBroadcastManager (AutoLoginManager* context)
    : BaseManagerExtension (context, LumenMessages::assistantDataUpdated)
{
}

void ProductDataBroadcastManager::requestAssistantBroadcastDataCheck (bool force)
{
    requestCheck (! force && hasFreshEntry(), [this] { fetchProductData(); });
}

nlohmann::json ProductDataBroadcastManager::getBroadcastData() const
{
    if (const std::scoped_lock lock (mutex); lastError.isNotEmpty())
        return { { "error", lastError.toStdString() } };

    if (const auto entry = getCachedEntry())
        return entry->value;

    return { { "error", "Could not find configuration data" } };
}

std::optional<CachedDataEntry> ProductDataBroadcastManager::getCachedEntry() const
{
    return CachedDataEntry::fromJson (
        owner.getSyncConfigManager().getItem (SyncConfigManager::localNamespace, cacheKey));
}

bool ProductDataBroadcastManager::hasFreshEntry() const
{
    const auto entry = getCachedEntry();
    return entry && entry->lastModified >= LumenClock::getWallTimeMs() / msPerSecond - entry->expireInSeconds;
}

void ProductDataBroadcastManager::fetchProductData()
{
    LumenCachedDataResponse response;
    const auto error = owner.client.getProductDataBroadcast (assistantNamespace, response);

    auto& config = owner.getSyncConfigManager();
    config.catchUpWithLogin();
    config.setItemAndSave (SyncConfigManager::localNamespace, cacheKey,
                           error.isEmpty() ? response.entry.toJson() : nlohmann::json());

    const std::scoped_lock lock (mutex);
    lastError = error;
}
