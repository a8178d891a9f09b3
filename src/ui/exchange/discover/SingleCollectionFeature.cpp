/*
 * Holds the tiles of one titled group and shows the first of them in a grid, up to its capacity.
 * Each change of the list ends in updateItemVisibility, which hides the surplus, sets the spinner,
 * the empty text and the buttons, and has resized place what is shown. Surplus tiles stay owned
 * but hidden, so after a removal the same pass lets the next one move up.
 */
#include "ui/exchange/discover/SingleCollectionFeature.h"

namespace
{
const juce::Rectangle<int> titleArea { 5, 0, TileFace::width, SingleCollectionFeature::titleHeight };

// From the row's right edge.
const juce::Rectangle<int> showAllArea { -83, 6, 78, 26 };
// Ends at -218 + 130 = -88, which leaves 5 units before the "Show all" button at -83.
const juce::Rectangle<int> openInBrowserArea { -218, 6, 130, 26 };

constexpr int spinnerSize = 34;
constexpr float titleFontHeight = 27.0f, emptyFontHeight = 16.0f;
constexpr float emptyLabelWidthProportion = 0.9f;
} // namespace

// capacity counts the visible tiles of all columns together: 2 columns with 3 items in each give
// 6.
SingleCollectionFeature::SingleCollectionFeature (LumenMainComponent& exchangeWindow, const Description& description)
    : Component (description.title),
      window (exchangeWindow),
      columns (description.columns),
      capacity (description.columns * description.itemsToShow),
      titleLabel (description.title, description.title),
      emptyLabel (description.textWhenEmpty, description.textWhenEmpty),
      showAllButton ("Show all", description.showAll),
      openInBrowserButton ("Open in browser", description.openInBrowser)
{
    titleLabel.setColour (juce::Label::textColourId, getLumenWhiteColour());
    addAndMakeVisible (titleLabel);

    emptyLabel.setJustificationType (juce::Justification::centred);
    emptyLabel.setEnabled (false);
    emptyLabel.setInterceptsMouseClicks (false, false);
    emptyLabel.setColour (juce::Label::textColourId, getLumenLabelColour());
    emptyLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    addChildComponent (emptyLabel);

    // Without an action the button never gets a parent, so the later setVisible calls on it show
    // nothing.
    if (description.showAll)
        addChildComponent (showAllButton);

    if (description.openInBrowser)
        addAndMakeVisible (openInBrowserButton);

    loadingBar.setPercentageDisplay (false);
    loadingBar.setAlwaysOnTop (true);
    addChildComponent (loadingBar);

    updateItemVisibility();
}

void SingleCollectionFeature::setItems (Tiles tiles)
{
    items = std::move (tiles);
    updateItemVisibility();
}

void SingleCollectionFeature::insertItemFirst (std::unique_ptr<juce::Component> tile)
{
    // In a full group this pushes the last visible tile over the capacity, and the update below
    // hides it.
    items.insert (items.begin(), std::move (tile));
    updateItemVisibility();
}

void SingleCollectionFeature::removeItem (const LumenEntity& item)
{
    removeItemsWithEntityId (items, item.id);
    updateItemVisibility();
}

void SingleCollectionFeature::syncBookmark (const LumenEntity& item)
{
    // Hidden tiles are updated too, so their flag is right when they move up.
    for (const auto& tile : items)
        if (auto* itemTile = asTileOfItem (tile.get(), item.id))
            itemTile->setBookmarked (item.bookmarked);
}

void SingleCollectionFeature::updateItemVisibility()
{
    int index = 0;

    for (const auto& tile : items)
    {
        // This adds the tiles that are new; for one that is already a child, the call changes
        // nothing. Visibility is set separately on the next line.
        addChildComponent (*tile);
        tile->setVisible (index++ < capacity);
    }

    loadingBar.setVisible (false);
    emptyLabel.setVisible (items.empty());
    showAllButton.setVisible (! items.empty());
    resized();
}

void SingleCollectionFeature::resized()
{
    const DesignScale scale (window.getScale());
    const int right = columns * TileFace::width;

    titleLabel.setFont (scale.bold (titleFontHeight));
    scale.place (titleLabel, titleArea);
    scale.place (showAllButton, showAllArea.translated (right, 0));
    scale.place (openInBrowserButton, openInBrowserArea.translated (right, 0));

    // Tiles fill the grid row by row. With 2 columns, the tile at index 3 goes to column 3 % 2 = 1
    // and row 3 / 2 = 1, so its top is at 37 + rowPitch.
    for (int i = 0; i < std::min (getNumItems(), capacity); ++i)
        scale.place (*items[(size_t) i],
                     { i % columns * TileFace::width, titleHeight + i / columns * TileFace::rowPitch, TileFace::width,
                       TileFace::height });

    loadingBar.centreWithSize (scale.truncate (spinnerSize), scale.truncate (spinnerSize));
    emptyLabel.setFont (scale.regular (emptyFontHeight));
    emptyLabel.centreWithSize (proportionOfWidth (emptyLabelWidthProportion), getHeight());
}
