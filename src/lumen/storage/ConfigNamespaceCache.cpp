/*
 * Keeps a user's named values in memory and reconciles them with the stored row, key by key, by
 * timestamp. A merge with the database reads the row, takes over its newer items and writes the
 * union back, all within one exclusive transaction, so no other process can write in between.
 */
#include "lumen/storage/ConfigNamespaceCache.h"

#include "lumen/storage/DbStorage.h"

ConfigNamespaceCache::ConfigNamespaceCache (std::string namespaceName, std::string userName)
    : name (std::move (namespaceName)),
      user (std::move (userName))
{
}

std::optional<ConfigNamespaceCache::Items> ConfigNamespaceCache::itemsFromJson (const nlohmann::json& json)
{
    if (! json.is_object())
        return std::nullopt;

    Items parsed;

    for (const auto& [key, item] : json.items())
    {
        // One malformed member rejects the whole set, so a caller never gets half of it.
        if (! item.contains ("value") || ! item.contains ("timestamp") || ! item["timestamp"].is_number_integer())
            return std::nullopt;

        parsed[key] = { item["value"], item["timestamp"].get<std::int64_t>() };
    }

    return parsed;
}

nlohmann::json ConfigNamespaceCache::itemsToJson() const
{
    auto json = nlohmann::json::object();

    for (const auto& [key, item] : items)
        json[key] = { { "value", item.value }, { "timestamp", item.timestamp } };

    return json;
}

ConfigItem ConfigNamespaceCache::getItemWithTimestamp (const std::string& key) const
{
    const auto found = items.find (key);
    return found != items.end() ? found->second : ConfigItem();
}

void ConfigNamespaceCache::setItem (const std::string& key, nlohmann::json value, std::int64_t timestamp)
{
    items[key] = { std::move (value), timestamp };
    dirty = true;
}

void ConfigNamespaceCache::mergeFrom (const ConfigNamespaceCache& other)
{
    // Another user's copy is ignored without an error.
    if (other.user != user)
        return;

    // With ours at 100, an item at 101 replaces it and one at 100 does not. Each item taken over
    // goes through setItem() and so marks this copy dirty.
    for (const auto& [key, item] : other.items)
        if (! hasItem (key) || items[key].timestamp < item.timestamp)
            setItem (key, item.value, item.timestamp);
}

void ConfigNamespaceCache::mergeWithDatabase (DbStorage& storage)
{
    DbStorage::ExclusiveTransaction transaction (storage);

    if (! transaction.began())
    {
        // Another process's lock is the one failure that goes by itself; any other, as a full disk, is told as it is.
        if (const auto& failure = transaction.getFailure(); failure && ! failure->meansBusy())
            throw *failure;

        throw std::runtime_error ("The local database stayed locked");
    }

    if (const auto text = storage.readNamespace (user, name))
    {
        ConfigNamespaceCache stored (name, user);
        // Text that does not parse counts as an empty row: nothing is merged from it, and the
        // write below replaces it.
        stored.items = itemsFromJson (nlohmann::json::parse (*text, nullptr, false)).value_or (Items());
        mergeFrom (stored);
    }

    // Invalid UTF-8 in a value is replaced, where the default handler would throw and abandon the
    // merge.
    storage.writeNamespace (user, name, itemsToJson().dump (-1, ' ', false, nlohmann::json::error_handler_t::replace),
                            dirty);
    transaction.commit();
}
