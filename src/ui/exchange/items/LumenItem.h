#pragma once

#include "ui/exchange/items/LumenItemBase.h"
#include "ui/exchange/items/TileFace.h"

/** The tile of one exchange item. A click opens its details. */
class LumenItem final : public LumenItemBase
{
public:
    LumenItem (LumenEntity, LumenMainComponent&);

    void paint (juce::Graphics& g) override { face.paint (g); }
    void resized() override;

private:
    void showDetails();

    juce::Label typeLabel;
    TileFace face;
};

using Tiles = std::vector<std::unique_ptr<juce::Component>>;

Tiles makeItemTiles (const juce::Array<LumenEntity>& items, LumenMainComponent&);

/** The tile as one of the item with that id; null when it shows anything else. */
LumenItemBase* asTileOfItem (juce::Component* tile, const std::string& itemId);

void removeItemsWithEntityId (Tiles& tiles, std::string itemId);
