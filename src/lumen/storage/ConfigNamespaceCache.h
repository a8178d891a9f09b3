#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <unordered_map>

class DbStorage;

struct ConfigItem
{
    bool operator== (const ConfigItem&) const = default;

    nlohmann::json value;
    std::int64_t timestamp = 0; // when the value was set, in milliseconds since 1970
};

/** One named set of a user's values. Copies are merged key by key, and the later value wins. Takes no lock. */
struct ConfigNamespaceCache
{
    using Items = std::unordered_map<std::string, ConfigItem>;

    ConfigNamespaceCache (std::string name, std::string user);

    /** Nothing unless it is an object whose members all have a value and a timestamp. */
    static std::optional<Items> itemsFromJson (const nlohmann::json& json);
    nlohmann::json itemsToJson() const;

    bool hasItem (const std::string& key) const { return items.contains (key); }

    /** Null, at time 0, for a key that is absent. */
    ConfigItem getItemWithTimestamp (const std::string& key) const;
    void setItem (const std::string& key, nlohmann::json value, std::int64_t timestamp);

    /** Takes the later items of another copy of the same user's; a tie keeps ours. */
    void mergeFrom (const ConfigNamespaceCache& other);

    /** Takes the later items of the stored row and writes the result back. Throws the database's errors, a failed
        commit's among them, and when the database stays locked. */
    void mergeWithDatabase (DbStorage& storage);

    std::string name;
    Items items;
    std::string user;
    bool dirty = false;       // changed since the service last confirmed it
    bool syncEnabled = false; // mirrored with the service
};
