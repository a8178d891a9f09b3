#pragma once

#include "ui/exchange/common/ExchangeViewport.h"
#include "ui/exchange/common/TraceLumenDiscoverBrowserButtonLookAndFeel.h"
#include "ui/exchange/lists/SinglePageItemViewer.h"

/** The exchange window's view of all installed artist packs. */
class ArtistExpansionsViewV2 final : public juce::Component
{
public:
    explicit ArtistExpansionsViewV2 (LumenMainComponent&);

    /** Takes the window's list of packs again. */
    void rebuild();
    void scrollToTop() { viewport.scrollToTop(); }

    void resized() override;

private:
    SinglePageItemViewer grid;
    ExchangeViewport viewport { grid };
    DiscoverButton showAllButton;
};
