#include "lumen/storage/SyncConfigManager.h"

#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"
#include "lumen/storage/DbStorage.h"
#include "lumen/support/LumenClock.h"

namespace
{
constexpr int pollMs = 500;
constexpr int postIntervalMs = 120000;
} // namespace

SyncConfigManager::SyncConfigManager (AutoLoginManager& context)
    : owner (context),
      storage (DbStorage::create (owner.client.getEndpoints().databaseFile.toStdString())),
      packFavouritesName (owner.client.getEndpoints().productType.toStdString() + "_artist_pack_favourites"),
      presetFavouritesName (owner.client.getEndpoints().productType.toStdString() + "_artist_preset_favourites")
{
    owner.addActionListener (this);
    catchUpWithLogin();
    syncThread.emplace ("Favourites sync", [this] (WorkerThread& thread) { runSyncLoop (thread); });
}

SyncConfigManager::~SyncConfigManager()
{
    owner.removeActionListener (this);
}

bool SyncConfigManager::hasNamespace (const std::string& name) const
{
    const std::scoped_lock lock (mutex);
    return namespaces.contains (name);
}

bool SyncConfigManager::hasItem (const std::string& name, const std::string& key) const
{
    const std::scoped_lock lock (mutex);
    return hasNamespace (name) && namespaces.at (name).hasItem (key);
}

nlohmann::json SyncConfigManager::getItem (const std::string& name, const std::string& key) const
{
    return getItemWithTimestamp (name, key).value;
}

ConfigItem SyncConfigManager::getItemWithTimestamp (const std::string& name, const std::string& key) const
{
    const std::scoped_lock lock (mutex);
    return hasNamespace (name) ? namespaces.at (name).getItemWithTimestamp (key) : ConfigItem();
}

ConfigNamespaceCache::Items SyncConfigManager::copyNamespaceItems (const std::string& name) const
{
    const std::scoped_lock lock (mutex);
    return hasNamespace (name) ? namespaces.at (name).items : ConfigNamespaceCache::Items();
}

void SyncConfigManager::setItemAndSave (const std::string& name, const std::string& key, nlohmann::json value)
{
    const std::scoped_lock lock (mutex);

    if (! hasNamespace (name))
        return;

    // The value that it replaces may come from a machine whose clock is ahead, and would win the next merge.
    auto& cache = namespaces.at (name);
    const auto replacedAt =
        std::min (cache.getItemWithTimestamp (key).timestamp, std::numeric_limits<std::int64_t>::max() - 1);

    cache.setItem (key, std::move (value), std::max (LumenClock::getWallTimeMs(), replacedAt + 1));
    save (cache);
}

void SyncConfigManager::catchUpWithLogin()
{
    const std::scoped_lock lock (mutex);

    if (const auto userName = LumenSession::getUserName(); userName != user)
        resetForUser (userName);
}

void SyncConfigManager::actionListenerCallback (const juce::String& message)
{
    if (message != LumenMessages::userIdChanged)
        return;

    const std::scoped_lock lock (mutex);
    resetForUser (LumenSession::getUserName());
}

void SyncConfigManager::resetForUser (const std::string& userName)
{
    if (std::exchange (user, userName) != userName)
        namespaces.clear();

    if (user.empty())
        return;

    addNamespace (localNamespace, false);
    addNamespace (packFavouritesName, true);
    addNamespace (presetFavouritesName, true);

    for (const auto& name : owner.syncedNamespaceNames)
        addNamespace (name, true);

    for (const auto& name : owner.localNamespaceNames)
        addNamespace (name, false);
}

void SyncConfigManager::addNamespace (const std::string& name, bool syncEnabled)
{
    const auto [position, isNew] = namespaces.try_emplace (name, name, user);
    auto& cache = position->second;

    if (isNew)
        cache.syncEnabled = syncEnabled;

    save (cache);

    // Only a post brings in what other machines have changed.
    cache.dirty = true;
}

void SyncConfigManager::save (ConfigNamespaceCache& cache)
{
    if (storage != nullptr)
        runAndPrintErrors ([&] { cache.mergeWithDatabase (*storage); });
}

void SyncConfigManager::runSyncLoop (WorkerThread& thread)
{
    std::optional<std::int64_t> lastPostMs;

    for (; ! thread.threadShouldExit(); thread.wait (pollMs))
    {
        if (lastPostMs && LumenClock::getSteadyTimeMs() - *lastPostMs < postIntervalMs)
            continue;

        if (const auto copies = copyNamespacesToPost(); ! copies.empty())
        {
            runAndPrintErrors ([&] { postNamespaces (copies); });
            lastPostMs = LumenClock::getSteadyTimeMs();
        }
    }
}

std::vector<ConfigNamespaceCache> SyncConfigManager::copyNamespacesToPost() const
{
    const std::scoped_lock lock (mutex);
    std::vector<ConfigNamespaceCache> copies;

    for (const auto& [name, cache] : namespaces)
        if (cache.syncEnabled && cache.dirty)
            copies.push_back (cache);

    return copies;
}

void SyncConfigManager::postNamespaces (const std::vector<ConfigNamespaceCache>& posted)
{
    owner.refreshLoginIfNeeded (false);

    const auto& postedUser = posted.front().user;
    LumenConfigSyncResponse response;

    if (LumenSession::getUserName() != postedUser || owner.client.postConfigSync (posted, response).isNotEmpty())
        return;

    const std::scoped_lock lock (mutex);

    if (user != postedUser)
        return;

    // Only what was posted is confirmed: a change made in the meantime has yet to go out.
    for (const auto& copy : posted)
        namespaces.at (copy.name).dirty = namespaces.at (copy.name).items != copy.items;

    for (const auto& result : response.namespaces)
        if (hasNamespace (result.name))
            namespaces.at (result.name).mergeFrom (result);

    for (auto& [name, cache] : namespaces)
        if (cache.syncEnabled)
            save (cache);
}
