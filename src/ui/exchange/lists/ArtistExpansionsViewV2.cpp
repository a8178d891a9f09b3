/*
 * Shows the installed artist packs as a scrolling grid, with a button above it that leads to the
 * pack browser. A rebuild refills the tiles first and then repeats the layout, since the grid's
 * height follows from its number of rows.
 */
#include "ui/exchange/lists/ArtistExpansionsViewV2.h"

namespace
{
const juce::Rectangle<int> showAllArea { 1211, 0, 155, 26 };
constexpr int viewportLeft = 16, viewportTop = 31, viewportWidth = 1387, heightBesideViewport = 36;
} // namespace

ArtistExpansionsViewV2::ArtistExpansionsViewV2 (LumenMainComponent& window)
    : grid (window, SinglePageItemViewer::Content::installedPacks),
      showAllButton ("Show all in browser", [&window] { window.exitToPackBrowser(); })
{
    addAndMakeVisible (showAllButton);
    addAndMakeVisible (viewport);
}

void ArtistExpansionsViewV2::rebuild()
{
    grid.rebuildArtistPackItems();
    resized();
}

void ArtistExpansionsViewV2::resized()
{
    const DesignScale scale (*this, LumenMainComponent::standardWidth);
    scale.place (showAllButton, showAllArea);
    // Five rows, for example, make the grid 5 * 98 = 490 design units high.
    grid.setSize (scale.truncate (TileGrid::designWidth), scale.truncate (TileFace::rowPitch * grid.getNumRows()));

    viewport.scaleScrollBar (scale);
    scale.place (viewport,
                 { viewportLeft, viewportTop, viewportWidth, scale.toDesign (getHeight()) - heightBesideViewport });
}
