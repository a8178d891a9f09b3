#pragma once

#include "ui/exchange/lists/TileGrid.h"

/** A grid of one page of exchange items, or of the installed artist packs. */
class SinglePageItemViewer final : public TileGrid, private juce::ActionListener
{
public:
    enum class Content
    {
        exchangeItems,
        installedPacks
    };

    enum class LoadState
    {
        neverRequested,
        requested,
        filled
    };

    SinglePageItemViewer (LumenMainComponent&, Content);
    ~SinglePageItemViewer() override;

    /** Does nothing in a grid of exchange items. */
    void rebuildArtistPackItems();
    void fillFromPage (const LumenPage&);

    LoadState loadState = LoadState::neverRequested;

private:
    void actionListenerCallback (const juce::String& message) override;

    LumenMainComponent& window;
    const Content content;
};
