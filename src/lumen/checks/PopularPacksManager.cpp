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
    requestCheck (! force && hasFreshList(), [this, force] { fetchPopularPacks (force); });
}

bool PopularPacksManager::hasFreshList() const
{
    const auto item = owner.getSyncConfigManager().getItemWithTimestamp (SyncConfigManager::localNamespace, cacheKey);
    return item.timestamp != 0 && item.timestamp >= LumenClock::getWallTimeMs() - lifetimeMs;
}

void PopularPacksManager::fetchPopularPacks (bool force)
{
    // The list that an earlier run stored may not have come in from the database when the check was asked for.
    auto& config = owner.getSyncConfigManager();
    config.readStoredNamespaces();
    LumenJsonResponse response;

    if ((! force && hasFreshList()) || owner.client.getPopularPacks (response).isNotEmpty())
        return;

    config.setItemAndSave (SyncConfigManager::localNamespace, cacheKey, response.value);
}
