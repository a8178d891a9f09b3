/*
 * Draws the button that shows a band's shape and the row of icons for choosing one. Both fetch
 * their pictures from getIcon() by the shape's number. In the menu that number is also the item's
 * index and its title's index, so items must stay in the order of the enum. A click reports the
 * shape through onShapeSelected, and setSelectedShape() marks an item without reporting.
 */
#include "ui/analyser/eq/EqShapeControls.h"

#include "korvex/product/keys/ValueNames.h"
#include "ui/look/images/CustomImageCache.h"

namespace
{
constexpr int menuWidth = 152, menuHeight = 18;
constexpr int itemSize = 21;
constexpr int exitMargin = 10;
constexpr int exitAboveY = -5;
constexpr juce::uint32 hoverWash = 0x33ffffff;

constexpr auto& shapeNames = ValueNames::bandShapes;
static_assert (shapeNames.size() == numEqShapes);

const CachedResampledImage* getIcon (EqShape shape)
{
    // The number is part of the file name, so renumbering the enum swaps the icons.
    return CustomImageCache::getImage ("IconEQShape" + std::to_string ((int) shape) + ".png");
}
} // namespace

void EqShapeButton::showShape (EqShape shape)
{
    if (std::exchange (shownShape, shape) != shape)
        repaint();
}

void EqShapeButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    FilmStrip (getIcon (shownShape), 2).drawFrame (g, isDown || getToggleState() ? 1 : 0, getLocalBounds());

    if (isHighlighted && ! isDown)
        g.fillAll (juce::Colour (hoverWash));
}

EqShapeSelectionMenu::EqShapeSelectionMenu (juce::AudioProcessor& owner, const juce::String& name)
    : AudioApplicationEditor (owner, name)
{
    for (int index = 0; index < numEqShapes; ++index)
    {
        const auto shape = static_cast<EqShape> (index);
        auto* item = items.add (std::make_unique<FilmStripToggleButton> (getIcon (shape)));

        item->setTitle (shapeNames[(size_t) index]);
        item->setHoverWash (true);
        addAndMakeVisible (item);

        item->onClick = [this, shape]
        {
            if (onShapeSelected)
                onShapeSelected (shape);
        };
    }

    setDesignSize (menuWidth, menuHeight);
}

void EqShapeSelectionMenu::setSelectedShape (EqShape shape)
{
    // With a notification JUCE would call onClick and so report a choice nobody made.
    for (int index = 0; index < items.size(); ++index)
        items[index]->setToggleState (index == (int) shape, juce::dontSendNotification);
}

void EqShapeSelectionMenu::paint (juce::Graphics& g)
{
    CustomImageCache::getImage ("BackgroundEqShapeMenu.png")->drawWhole (g, getLocalBounds());
}

void EqShapeSelectionMenu::layoutComponents()
{
    for (int index = 0; index < items.size(); ++index)
    {
        items[index]->setSize (itemSize, itemSize);
        items[index]->setCentrePosition ((int) (menuWidth * (index + 0.5) / numEqShapes), menuHeight / 2);
    }
}

void EqShapeSelectionMenu::mouseExit (const juce::MouseEvent& event)
{
    // Moving onto an item also counts as leaving the menu, but at a position inside its bounds.
    // Straight above, y = -7 is within the margin and keeps the menu open, while y = -12 hides it.
    const bool hasLeft = ! getLocalBounds().expanded (exitMargin).contains (event.getPosition());

    if (event.eventComponent == this && hasLeft && event.y < exitAboveY)
        setVisible (false);
}
