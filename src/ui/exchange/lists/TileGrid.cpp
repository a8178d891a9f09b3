/*
 * Lays tiles out row by row in design units, which a scale made from the grid's current width
 * turns into pixels. New tiles, a changed first column and a resize all end in resized(), which
 * places every tile anew.
 */
#include "ui/exchange/lists/TileGrid.h"

namespace
{
constexpr int leftMargin = 16, columnPitch = 450;
constexpr int shadowRadius = 6;
constexpr juce::uint32 shadowColour = 0x90000000;
} // namespace

TileGrid::TileGrid()
{
    setInterceptsMouseClicks (false, true);
}

void TileGrid::setTiles (Tiles newTiles)
{
    tiles = std::move (newTiles);

    for (const auto& tile : tiles)
    {
        tile->setComponentEffect (&dropShadow);
        addAndMakeVisible (*tile);
    }

    resized();
}

int TileGrid::getNumRows() const
{
    // Rounds up after counting the empty cells before the first tile: an offset of 2 with 2 tiles
    // gives (2 + 2 + 2) / 3 = 2 rows.
    return tiles.empty() ? 0 : (firstColumnOffset + getNumTiles() + numColumns - 1) / numColumns;
}

void TileGrid::setFirstColumnOffset (int column)
{
    if (std::exchange (firstColumnOffset, column) != column)
        resized();
}

void TileGrid::resized()
{
    const DesignScale scale (*this, designWidth);
    dropShadow.setShadowProperties ({ juce::Colour (shadowColour), std::max (scale.truncate (shadowRadius), 1), {} });

    int cell = firstColumnOffset;

    for (const auto& tile : tiles)
    {
        scale.place (*tile, { leftMargin + cell % numColumns * columnPitch, cell / numColumns * TileFace::rowPitch,
                              TileFace::width, TileFace::height });
        ++cell;
    }
}
