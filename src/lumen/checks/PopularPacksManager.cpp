#include "lumen/checks/PopularPacksManager.h"

#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"
#include "lumen/support/LumenClock.h"

namespace
{
constexpr auto cacheKey = "lm_popular_packs";
constexpr std::int64_t lifetimeMs = 7 * 24 * 60 * 60 * 1000;
} // namespace

PopularPacksManager::PopularPacksManager (AutoLoginManager* context)
    : BaseManagerExtension (context, LumenMessages::popularPacksUpdated)
{
}

void PopularPacksManager::requestPopularPacksCheck (bool force)
{
    requestCheck (! force && hasFreshList(), [this] { fetchPopularPacks(); });
}

bool PopularPacksManager::hasFreshList() const
{
    const auto item = owner.getSyncConfigManager().getItemWithTimestamp (SyncConfigManager::localNamespace, cacheKey);
    return item.timestamp != 0 && item.timestamp >= LumenClock::getWallTimeMs() - lifetimeMs;
}

void PopularPacksManager::fetchPopularPacks()
{
    LumenJsonResponse response;

    if (owner.client.getPopularPacks (response).isNotEmpty())
        return;

    auto& config = owner.getSyncConfigManager();
    config.catchUpWithLogin();
    config.setItemAndSave (SyncConfigManager::localNamespace, cacheKey, response.value);
}
