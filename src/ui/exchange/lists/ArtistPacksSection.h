#pragma once

#include "ui/exchange/items/ArtistPackItemV2.h"
#include "ui/exchange/lists/TileGrid.h"

/** The installed packs of one artist, which lead the items on that artist's profile. */
class ArtistPacksSection final : public TileGrid
{
public:
    ArtistPacksSection (const LumenUserInfo& artist, LumenMainComponent& window)
    {
        auto packs = window.getArtistPacks();
        std::erase_if (packs, [&] (const auto* pack) { return pack->getArtistName() != artist.name; });
        setTiles (makePackTiles (packs, window));
    }
};
