#pragma once

#include <functional>
#include <string>
#include <vector>

class SyncConfigManager;

/** The favourite marks of one artist pack's presets. They belong to the logged-in user, on every machine. */
class FavouritesNamespace
{
public:
    explicit FavouritesNamespace (const std::string& packName) : keyPrefix (packName + ";") {}

    /** The names of the marked presets, in no particular order. */
    std::vector<std::string> getAll (const SyncConfigManager& manager) const;

    bool isFavourite (const std::string& presetName, const SyncConfigManager& manager) const;

    /** The mark changes at once; onFailure, on another thread, tells that it could not be stored and is undone. */
    void setFavourite (const std::string& presetName, bool favourite, SyncConfigManager& manager,
                       std::function<void (const std::string& error)> onFailure = {}) const;

private:
    std::string keyPrefix;
};
