#include "lumen/checks/DownloadableContentManager.h"

#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"

namespace
{
constexpr int checkIntervalMs = 24 * 60 * 60 * 1000;
}

DownloadableContentManager::DownloadableContentManager (AutoLoginManager* context)
    : BaseManagerExtension (context, LumenMessages::downloadableContentUpdated)
{
}

void DownloadableContentManager::requestDownloadableContentCheck ([[maybe_unused]] bool force)
{
    startTimer (checkIntervalMs);
    requestCheck (false, [this] { fetchPacks(); });
}

std::optional<std::vector<LumenDownloadablePack>> DownloadableContentManager::getDownloadablePacks() const
{
    const std::scoped_lock lock (mutex);
    return packs;
}

void DownloadableContentManager::timerCallback()
{
    requestDownloadableContentCheck (false);
}

void DownloadableContentManager::fetchPacks()
{
    LumenDownloadablePacksResponse response;

    if (owner.client.getDownloadablePacks (response).isNotEmpty())
        response.packs.clear();

    const std::scoped_lock lock (mutex);
    packs = std::move (response.packs);
}
