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
    requestCheck (! force && hasFreshEntry(), [this, force] { fetchProductData (force); });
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

void ProductDataBroadcastManager::fetchProductData (bool force)
{
    // The data that an earlier run stored may not have come in from the database when the check was asked for.
    auto& config = owner.getSyncConfigManager();
    config.readStoredNamespaces();

    if (! force && hasFreshEntry())
        return;

    LumenCachedDataResponse response;
    const auto error = owner.client.getProductDataBroadcast (assistantNamespace, response);
    config.setItemAndSave (SyncConfigManager::localNamespace, cacheKey,
                           error.isEmpty() ? response.entry.toJson() : nlohmann::json());

    const std::scoped_lock lock (mutex);
    lastError = error;
}
