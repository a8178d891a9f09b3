/*
 * Shows one item's favourite state as a toggle button that follows its browser: a click reports
 * the wish, and the button then takes whatever state the browser gives back. The table reuses a
 * component for other rows, so setRow has to precede updateVisibility, which reads the button's
 * state.
 */
#include "ui/browsers/table/FavouriteColumnComponent.h"

#include "ui/browsers/BrowserStyle.h"

namespace PresetBrowserUtils
{
FavouriteColumnComponent::FavouriteColumnComponent (BrowserInterface& owner) : browser (owner)
{
    button.setClickingTogglesState (true);
    button.setWantsKeyboardFocus (false);

    button.onClick = [this]
    {
        // A copy is passed because the call can lead to setRow, which would change the item while
        // the browser still reads it.
        browser.favouriteToggled (BrowserItem (item), button.getToggleState(), true);

        // The change may not have been stored.
        button.setToggleState (browser.isFavourite (item), juce::dontSendNotification);
    };

    addChildComponent (button);
}

void FavouriteColumnComponent::setRow (const BrowserItem& rowItem)
{
    item = rowItem;
    button.setToggleState (browser.isFavourite (item), juce::dontSendNotification);
}

void FavouriteColumnComponent::setHighlighted (bool shouldBeHighlighted)
{
    // The value is unset at first, so the first call sets the icons in either case.
    if (std::exchange (isHighlighted, shouldBeHighlighted) == shouldBeHighlighted)
        return;

    const auto colour = BrowserStyle::getItemColour (shouldBeHighlighted);
    BrowserStyle::setIcon (button, BrowserStyle::getIcon ("IconHeartOutline.svg", colour),
                           BrowserStyle::getIcon ("IconHeartFilled.svg", colour));
}

void FavouriteColumnComponent::resized()
{
    constexpr int margin = 4;
    button.setBounds (getLocalBounds().reduced (margin));
}
} // namespace PresetBrowserUtils
