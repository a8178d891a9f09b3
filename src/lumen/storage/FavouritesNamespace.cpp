#include "lumen/storage/FavouritesNamespace.h"

#include "lumen/storage/SyncConfigManager.h"

#include <string_view>

std::vector<std::string> FavouritesNamespace::getAll (const SyncConfigManager& manager) const
{
    // The pack's name is all that comes before the key's first ';', or the whole key without one; that key is
    // answered whole.
    const std::string_view packName (keyPrefix.data(), keyPrefix.size() - 1);
    std::vector<std::string> presetNames;

    for (const auto& [key, item] : manager.copyNamespaceItems (manager.getPresetFavouritesName()))
    {
        const auto end = key.find (';');

        if (std::string_view (key).substr (0, end) == packName && item.value == true)
            presetNames.push_back (end == std::string::npos ? key : key.substr (end + 1));
    }

    return presetNames;
}

bool FavouritesNamespace::isFavourite (const std::string& presetName, const SyncConfigManager& manager) const
{
    return manager.getItem (manager.getPresetFavouritesName(), keyPrefix + presetName) == true;
}

void FavouritesNamespace::setFavourite (const std::string& presetName, bool favourite, SyncConfigManager& manager,
                                        std::function<void (const std::string& error)> onFailure) const
{
    // An unmarked preset keeps its key, or the next merge would mark it again.
    manager.setItemAndSave (manager.getPresetFavouritesName(), keyPrefix + presetName, favourite,
                            std::move (onFailure));
}
