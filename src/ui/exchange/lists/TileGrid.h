#pragma once

#include "ui/exchange/items/LumenItem.h"

/** Tiles in three columns, scaled by the grid's width. A click beside the tiles goes to whatever lies behind, so two
    grids can share a row. */
class TileGrid : public juce::Component
{
public:
    static constexpr int numColumns = 3;
    static constexpr int designWidth = 1361;

    TileGrid();

    void setTiles (Tiles);
    int getNumTiles() const { return (int) tiles.size(); }
    int getNumRows() const;

    /** The column in which the first tile stands. */
    void setFirstColumnOffset (int column);
    int getFirstColumnOffset() const { return firstColumnOffset; }

    void resized() override;

private:
    juce::DropShadowEffect dropShadow;
    Tiles tiles;
    int firstColumnOffset = 0;
};
