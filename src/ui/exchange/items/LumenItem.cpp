#include "ui/exchange/items/LumenItem.h"

LumenItem::LumenItem (LumenEntity entity, LumenMainComponent& exchangeWindow)
    : LumenItemBase (std::move (entity), exchangeWindow, true),
      typeLabel ({}, manager.pluginInterface->getEntityTypeDisplayName (getEntity())),
      face (*this, nameLabel, authorLabel, typeLabel, [this] { window.showUserProfile (getEntity().userName); })
{
    if (getEntity().belongs)
        addAndMakeVisible (deleteWidget);

    onClick = [this] { showDetails(); };

    if (folderWidget != nullptr)
        folderWidget->onClick = onClick;

    setBufferedToImage (true);
}

void LumenItem::showDetails()
{
    if (isFolder())
        showTracePackDetailsView (actions, window);
    else
        showDetailsView (actions, window);
}

namespace
{
constexpr int downloadsCaptionWidth = 80, countCaptionWidth = 135;
} // namespace

void LumenItem::resized()
{
    int numWidgets = 0;

    for (auto* widget : { &actions.downloadWidget, &actions.bookmarkWidget, &actions.auditionWidget, folderWidget.get(),
                          &deleteWidget })
        if (isParentOf (widget))
            face.placeWidget (*widget, numWidgets++);

    face.placeCaption (downloadsLabel, actions.downloadWidget, downloadsCaptionWidth);

    if (folderWidget != nullptr)
        face.placeCaption (tracesLabel, *folderWidget, countCaptionWidth);

    face.placePictureAndText (numWidgets);
}

Tiles makeItemTiles (const juce::Array<LumenEntity>& items, LumenMainComponent& window)
{
    Tiles tiles;

    for (const auto& item : items)
        tiles.push_back (std::make_unique<LumenItem> (item, window));

    return tiles;
}

LumenItemBase* asTileOfItem (juce::Component* tile, const std::string& itemId)
{
    auto* itemTile = dynamic_cast<LumenItemBase*> (tile);
    return itemTile != nullptr && itemTile->getEntity().id == itemId ? itemTile : nullptr;
}

void removeItemsWithEntityId (Tiles& tiles, std::string itemId)
{
    std::erase_if (tiles, [&] (const auto& tile) { return asTileOfItem (tile.get(), itemId) != nullptr; });
}
