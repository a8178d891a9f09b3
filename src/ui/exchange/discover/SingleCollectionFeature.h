#pragma once

#include "ui/exchange/common/TraceLumenDiscoverBrowserButtonLookAndFeel.h"
#include "ui/exchange/items/LumenItem.h"

/** A titled group of a few tiles. It may hold more than it has room for; the rest move up as others are removed. */
class SingleCollectionFeature final : public juce::Component
{
public:
    static constexpr int titleHeight = 37;

    struct Description
    {
        juce::String title;
        int itemsToShow = 0; ///< in each column
        int columns = 1;

        /** Each has its button only when it is set. */
        std::function<void()> showAll {}, openInBrowser {};

        juce::String textWhenEmpty {};
    };

    SingleCollectionFeature (LumenMainComponent&, const Description&);

    void setItems (Tiles);
    void clearItems() { setItems ({}); }
    void insertItemFirst (std::unique_ptr<juce::Component> tile);
    void removeItem (const LumenEntity&);
    int getNumItems() const { return (int) items.size(); }

    /** Every tile of the item takes its bookmarked flag. */
    void syncBookmark (const LumenEntity&);

    /** The spinner goes by itself with the next change of the tiles. */
    void setLoading (bool isLoading) { loadingBar.setVisible (isLoading); }

    void resized() override;

private:
    void updateItemVisibility();

    LumenMainComponent& window;
    const int columns, capacity;

    juce::Label titleLabel, emptyLabel;
    DiscoverButton showAllButton, openInBrowserButton;
    Tiles items;

    double progress = 1.1; // beyond 1, the bar spins without an end
    juce::ProgressBar loadingBar { progress };
};
