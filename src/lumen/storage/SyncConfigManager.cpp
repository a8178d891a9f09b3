/*
 * Keeps the current user's settings in memory and lets a background thread carry them to the
 * database and the service. setItemAndSave changes the memory copy and queues a save; each pass of
 * runSyncLoop stores the queue, reads namespaces still marked unloaded and, at intervals, posts
 * the dirty ones. Database and network work runs on copies with the mutex released, and results
 * are merged back only if the user is still the same. A change of user clears the namespaces but
 * not the queue, whose entries carry their own user.
 */
#include "lumen/storage/SyncConfigManager.h"

#include "halden/juce_ext/net/RequestCanceller.h"
#include "lumen/LumenMessages.h"
#include "lumen/account/AutoLoginManager.h"
#include "lumen/storage/DbStorage.h"
#include "lumen/support/LumenClock.h"

#include <iostream>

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
    // Listening starts before the first catch-up, so that a login between the two is not missed.
    // The thread comes last, when the names and namespaces that it uses are set.
    owner.addActionListener (this);
    catchUpWithLogin();
    syncThread.emplace ("Favourites sync", [this] (WorkerThread& thread) { runSyncLoop (thread); });
}

SyncConfigManager::~SyncConfigManager()
{
    // syncThread is the last member and so is destroyed first, while the storage and namespaces
    // that its loop uses still exist.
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
    // The mutex is recursive, so hasNamespace may lock it again; holding it over both calls keeps
    // the namespace from vanishing in between.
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

void SyncConfigManager::setItemAndSave (const std::string& name, const std::string& key, nlohmann::json value,
                                        FailureCallback onFailure)
{
    {
        const std::scoped_lock lock (mutex);

        // Nobody is logged in, or the name is unknown: the change is dropped and onFailure is not
        // called.
        if (! hasNamespace (name))
            return;

        // The value that it replaces may come from a machine whose clock is ahead, and would win the next merge.
        auto& cache = namespaces.at (name);
        const auto replaced = cache.getItemWithTimestamp (key);
        // Capped one below the maximum, so that adding 1 cannot overflow. With the clock at 1000,
        // a value stamped 5000 is replaced at 5001, and one stamped 400 at 1000.
        const auto replacedAt = std::min (replaced.timestamp, std::numeric_limits<std::int64_t>::max() - 1);

        cache.setItem (key, std::move (value), std::max (LumenClock::getWallTimeMs(), replacedAt + 1));

        if (storage == nullptr)
            return;

        // written lets a failed save recognise whether its value is still the current one;
        // replaced is what then comes back.
        pendingSaves.push_back ({ user, name, key, replaced, cache.getItemWithTimestamp (key), std::move (onFailure) });
    }

    if (syncThread)
        syncThread->notify();
}

void SyncConfigManager::catchUpWithLogin()
{
    const std::scoped_lock lock (mutex);

    if (const auto userName = LumenSession::getUserName(); userName != user)
        resetForUser (userName);
}

void SyncConfigManager::readStoredNamespaces()
{
    catchUpWithLogin();
    loadNamespaces();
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
    // For the same user the namespaces stay, but are marked below to be read and posted again.
    if (std::exchange (user, userName) != userName)
    {
        namespaces.clear();
        unloaded.clear();
        ++numOutsideChanges;
    }

    if (user.empty())
        return;

    // The first call for a name decides whether it is synced, so this one stays local even if the
    // owner lists it among the synced names.
    addNamespace (localNamespace, false);
    addNamespace (packFavouritesName, true);
    addNamespace (presetFavouritesName, true);

    for (const auto& name : owner.syncedNamespaceNames)
        addNamespace (name, true);

    for (const auto& name : owner.localNamespaceNames)
        addNamespace (name, false);

    // Reading the database is the sync thread's, so that a sign-in never waits for another process.
    if (syncThread)
        syncThread->notify();
}

void SyncConfigManager::addNamespace (const std::string& name, bool syncEnabled)
{
    const auto [position, isNew] = namespaces.try_emplace (name, name, user);
    auto& cache = position->second;

    if (isNew)
        cache.syncEnabled = syncEnabled;

    // Without a database nothing is marked, as a namespace in this set is held back from posting.
    if (storage != nullptr)
        unloaded.insert (name);

    // Only a post brings in what other machines have changed.
    cache.dirty = true;
}

std::optional<std::string> SyncConfigManager::store (ConfigNamespaceCache& copy) const
{
    try
    {
        // storage must not be null here: a save is queued only when there is a database, and
        // storeNamespaces is called after a test for it.
        copy.mergeWithDatabase (*storage);
        return std::nullopt;
    }
    catch (const std::exception& error)
    {
        std::cout << "Storing " << copy.name << " failed: " << error.what() << std::endl;

        // The database's own errors come once it has been locked, as a full disk fails the commit.
        const auto* written = dynamic_cast<const SqlError*> (&error);
        return written != nullptr ? notWrittenError + std::string (error.what()) : notStoredError;
    }
}

std::map<std::string, std::string> SyncConfigManager::storeNamespaces (const std::set<std::string>& names)
{
    std::vector<ConfigNamespaceCache> copies;
    {
        const std::scoped_lock lock (mutex);

        for (const auto& name : names)
            if (hasNamespace (name))
                copies.push_back (namespaces.at (name));
    }

    std::map<std::string, std::string> failed;

    for (auto& copy : copies)
    {
        if (auto error = store (copy))
        {
            failed[copy.name] = std::move (*error);
            continue;
        }

        // What other processes stored comes in; what changed here in the meantime stays.
        const std::scoped_lock lock (mutex);

        // The user may have changed while the lock was free; the copy must then not mix into
        // another user's namespace.
        if (hasNamespace (copy.name) && namespaces.at (copy.name).user == copy.user)
        {
            mergeIn (copy);
            unloaded.erase (copy.name);
        }
    }

    return failed;
}

void SyncConfigManager::storePendingSaves()
{
    std::vector<PendingSave> saves, savesOfEarlierUsers;
    std::set<std::string> names;
    {
        const std::scoped_lock lock (mutex);
        // Taking the whole queue leaves changes made from now on for the next pass.
        for (auto& save : std::exchange (pendingSaves, {}))
            (save.user == user ? saves : savesOfEarlierUsers).push_back (std::move (save));
    }

    storeForEarlierUsers (savesOfEarlierUsers);

    for (const auto& save : saves)
        names.insert (save.name);

    if (names.empty() || storage == nullptr)
        return;

    const auto failed = storeNamespaces (names);
    std::vector<std::pair<FailureCallback, std::string>> toTell;
    {
        const std::scoped_lock lock (mutex);

        // Newest first, so that a run of changes to one key ends at the value from before the run.
        for (auto save = saves.rbegin(); save != saves.rend(); ++save)
        {
            if (! failed.contains (save->name))
                continue;

            // Say A became B and then C, and both saves fail. C is current, so its save restores
            // B; the older save then finds its own B and restores A. A newer change matches
            // neither and stays.
            if (auto* cache = hasNamespace (save->name) ? &namespaces.at (save->name) : nullptr;
                cache != nullptr && cache->getItemWithTimestamp (save->key) == save->written)
            {
                // There was no item before, so none is left behind.
                if (save->replaced.timestamp == 0 && save->replaced.value.is_null())
                    cache->items.erase (save->key);
                else
                    cache->items[save->key] = save->replaced;
            }

            if (save->onFailure)
                toTell.emplace_back (save->onFailure, failed.at (save->name));
        }
    }

    // Called without the lock, so that a callback that waits for another thread using this object
    // does not deadlock.
    for (const auto& [tell, error] : toTell)
        tell (error);
}

void SyncConfigManager::storeForEarlierUsers (const std::vector<PendingSave>& saves)
{
    // Each user's namespace takes just these items into its stored row, to be posted at their next sign-in.
    std::map<std::pair<std::string, std::string>, ConfigNamespaceCache> changes;

    for (const auto& save : saves)
        changes.try_emplace ({ save.user, save.name }, save.name, save.user)
            .first->second.setItem (save.key, save.written.value, save.written.timestamp);

    for (auto& [where, cache] : changes)
        if (const auto error = store (cache))
            for (const auto& save : saves)
                if (std::pair (save.user, save.name) == where && save.onFailure)
                    save.onFailure (*error);
}

void SyncConfigManager::mergeIn (const ConfigNamespaceCache& other)
{
    auto& cache = namespaces.at (other.name);
    const auto before = cache.items;
    cache.mergeFrom (other);

    if (cache.items != before)
        ++numOutsideChanges;
}

void SyncConfigManager::loadNamespaces()
{
    std::set<std::string> names;
    {
        const std::scoped_lock lock (mutex);
        // A copy, because storeNamespaces erases from unloaded as it goes.
        names = unloaded;
    }

    // What cannot be read now stays to be read at a later pass, which a thread that is ending does not make.
    for (const auto& name : names)
        if (storage != nullptr && ! Halden::juce_ext::currentWorkerShouldExit())
            storeNamespaces ({ name });
}

void SyncConfigManager::runSyncLoop (WorkerThread& thread)
{
    std::optional<std::int64_t> lastPostMs;

    for (; ! thread.threadShouldExit(); thread.wait (pollMs))
    {
        storePendingSaves();
        loadNamespaces();

        // Saves and loads run in each pass and only posting is held back: 119999 ms after the last
        // post it still waits, at 120000 ms it may go.
        if (lastPostMs && LumenClock::getSteadyTimeMs() - *lastPostMs < postIntervalMs)
            continue;

        if (const auto copies = copyNamespacesToPost(); ! copies.empty())
        {
            runAndPrintErrors ([&] { postNamespaces (copies); });
            // Set after a post that failed as well, so that the retry waits the full interval; the
            // namespaces are still dirty then.
            lastPostMs = LumenClock::getSteadyTimeMs();
        }
    }

    // What was changed last is stored before the thread ends.
    storePendingSaves();
}

std::vector<ConfigNamespaceCache> SyncConfigManager::copyNamespacesToPost() const
{
    const std::scoped_lock lock (mutex);
    std::vector<ConfigNamespaceCache> copies;

    // A namespace goes out once it holds what this machine stored.
    for (const auto& [name, cache] : namespaces)
        if (cache.syncEnabled && cache.dirty && ! unloaded.contains (name))
            copies.push_back (cache);

    return copies;
}

void SyncConfigManager::postNamespaces (const std::vector<ConfigNamespaceCache>& posted)
{
    owner.refreshLoginIfNeeded (false);

    // front needs a non-empty list, which runSyncLoop ensures. The copies were taken under one
    // lock, so they share one user.
    const auto& postedUser = posted.front().user;
    LumenConfigSyncResponse response;

    // Tested after the refresh, so that the items of one user are not posted under another's
    // login. On an error the namespaces stay dirty.
    if (LumenSession::getUserName() != postedUser || owner.client.postConfigSync (posted, response).isNotEmpty())
        return;

    std::set<std::string> synced;
    {
        const std::scoped_lock lock (mutex);

        if (user != postedUser)
            return;

        // Only what was posted is confirmed: a change made in the meantime has yet to go out.
        for (const auto& copy : posted)
            namespaces.at (copy.name).dirty = namespaces.at (copy.name).items != copy.items;

        // Merged after dirty is worked out, as items from the service would otherwise look like
        // unsent changes.
        for (const auto& result : response.namespaces)
            if (hasNamespace (result.name))
                mergeIn (result);

        for (const auto& [name, cache] : namespaces)
            if (cache.syncEnabled)
                synced.insert (name);
    }

    if (storage != nullptr)
        storeNamespaces (synced);
}
