/*
 * Fills a tile grid either with one page of exchange items, handed in by its owner, or with the
 * installed packs. Only the grid of packs listens to the login manager, and it rebuilds its tiles
 * when the popular packs have been updated.
 */
#include "ui/exchange/lists/SinglePageItemViewer.h"

#include "ui/exchange/items/ArtistPackItemV2.h"

SinglePageItemViewer::SinglePageItemViewer (LumenMainComponent& exchangeWindow, Content shownContent)
    : window (exchangeWindow),
      content (shownContent)
{
    if (content != Content::installedPacks)
        return;

    window.manager.autoLoginManager->requestPopularPacksCheck (false);
    window.manager.autoLoginManager->addActionListener (this);
    rebuildArtistPackItems();
}

SinglePageItemViewer::~SinglePageItemViewer()
{
    // Runs for both kinds of content; removing a listener that was not added does nothing.
    window.manager.autoLoginManager->removeActionListener (this);
}

void SinglePageItemViewer::rebuildArtistPackItems()
{
    if (content == Content::installedPacks)
        setTiles (makePackTiles (window.getArtistPacks(), window));
}

void SinglePageItemViewer::fillFromPage (const LumenPage& page)
{
    loadState = LoadState::filled;
    setTiles (makeItemTiles (page.items, window));
}

void SinglePageItemViewer::actionListenerCallback (const juce::String& message)
{
    if (message == LumenMessages::popularPacksUpdated)
        rebuildArtistPackItems();
}
