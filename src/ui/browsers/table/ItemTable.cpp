/*
 * Paints the rows of a table and keeps a heart component in the favourite column, while the
 * derived class supplies the rows and says which item is highlighted. A listener on the table and
 * its children turns mouse positions into a hovered row, and only the hearts of the row left and
 * the row entered are updated. JUCE paints no cell that has a component, so the favourite cell's
 * text does not show.
 */
#include "ui/browsers/table/ItemTable.h"

#include "ui/browsers/BrowserStyle.h"

using PresetBrowserUtils::FavouriteColumnComponent;

ItemTableModel::ItemTableModel (int heartColumnId) : favouriteColumnId (heartColumnId)
{
    table.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    table.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    table.setOutlineThickness (1);
    table.setRowHeight (BrowserStyle::rowHeight);
    table.setHeaderHeight (BrowserStyle::headerHeight);
    table.addMouseListener (&hoverListener, true);
    BrowserStyle::lightenScrollBars (*table.getViewport());
}

ItemTableModel::~ItemTableModel()
{
    // The listener is declared after the table and so is destroyed before it; the table must have
    // dropped it by then.
    table.removeMouseListener (&hoverListener);
    table.setModel (nullptr);
}

void ItemTableModel::refreshTable()
{
    table.updateContent();
    table.repaint();
}

void ItemTableModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool isSelected)
{
    const auto stripe = row % 2 == 0 ? BrowserStyle::getEvenRowColour() : BrowserStyle::getOddRowColour();
    g.fillAll (isSelected ? getDarkAccentColour() : stripe);
}

void ItemTableModel::paintCell (juce::Graphics& g, int rowIndex, int columnId, int width, int height, bool)
{
    constexpr int textMargin = 2;

    if (const auto* row = getRow (rowIndex))
    {
        g.setFont (BrowserStyle::getRowFont());
        g.setColour (BrowserStyle::getItemColour (isHighlighted (row->item)));
        g.drawText (row->getText (columnId), textMargin, 0, width - 2 * textMargin, height,
                    juce::Justification::centredLeft, true);
    }

    g.setColour (BrowserStyle::getEvenRowColour());
    g.fillRect (width - 1, 0, 1, height);
}

juce::Component* ItemTableModel::refreshComponentForCell (int rowIndex, int columnId, bool, juce::Component* old)
{
    // JUCE hands over the old component, so returning null below also has to delete it, which the
    // unique_ptr does.
    std::unique_ptr<juce::Component> cell (old);
    const auto* row = getRow (rowIndex);

    if (row == nullptr || columnId != favouriteColumnId)
        return nullptr;

    if (cell == nullptr)
        cell = std::make_unique<FavouriteColumnComponent> (*this);

    // The cast holds because this method creates no other type of cell.
    auto& heart = static_cast<FavouriteColumnComponent&> (*cell);
    heart.setRow (row->item);
    heart.setHighlighted (isHighlighted (row->item));
    heart.updateVisibility (rowIndex == hoveredRow);
    return cell.release();
}

void ItemTableModel::HoverListener::mouseMove (const juce::MouseEvent& event)
{
    const auto position = event.getEventRelativeTo (&model.table).getPosition();
    // Rows scroll away under the header, so a point over the header of a scrolled table would
    // otherwise count as a row hidden there.
    const auto isOverRows = model.table.getViewport()->getBounds().contains (position);
    model.setHoveredRow (isOverRows ? model.table.getRowContainingPosition (position.x, position.y) : -1);
}

void ItemTableModel::setHoveredRow (int row)
{
    // hoveredRow has its new value before the loop body runs: a move from row 3 to 5 visits 3,
    // which is no longer hovered, and then 5, which is. Rows without a component on screen are
    // skipped.
    for (const auto changedRow : { std::exchange (hoveredRow, row), row })
        if (auto* cell = changedRow >= 0 ? table.getCellComponent (favouriteColumnId, changedRow) : nullptr)
            static_cast<FavouriteColumnComponent*> (cell)->updateVisibility (changedRow == hoveredRow);
}
