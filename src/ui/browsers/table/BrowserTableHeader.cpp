/*
 * Builds a table's columns from a stored or factory layout and turns them back into states that
 * can be stored. Sorting itself is not done here: a click changes the header's sort column, and
 * the table's model is then told to sort its rows. Factory widths are shares of the table's width,
 * so the table needs its size before the columns are set up.
 */
#include "ui/browsers/table/BrowserTableHeader.h"

#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/ContextMenus.h"
#include "ui/browsers/LayoutMenu.h"
#include "ui/browsers/table/ItemTable.h"

namespace
{
constexpr double factoryWidthProportion = 0.125;
constexpr int borderReach = 3;
constexpr int largestStoredWidth = 100000;
} // namespace

BrowserTableHeader::BrowserTableHeader (juce::TableListBox& owner, const BrowserDescription& browserDescription)
    : table (owner),
      description (browserDescription)
{
    setColour (outlineColourId, KorvexLookAndFeel::getPanelBlack());
}

void BrowserTableHeader::setUpColumns (const TableSettings::Columns& instanceLayout)
{
    const auto& stored =
        instanceLayout.empty() ? settings->getTableSettings (description.browser).getColumns() : instanceLayout;

    if (stored.empty())
        return setFactoryColumns();

    const auto lastId = description.getFavouriteColumnId();
    std::vector<TableColumnState> states;

    for (int id = 1; id <= lastId; ++id)
    {
        // A column that the layout lacks comes back at the common width, without its factory factor.
        const TableColumnState fallback { .id = id,
                                          .index = id == lastId ? -1 : lastId - 1,
                                          .width = (int) (table.getWidth() * factoryWidthProportion),
                                          .visible = true };

        states.push_back (stored.contains (id) ? stored.at (id) : fallback);
    }

    // Columns are added by position, not by id. With a favourite id of 9, a missing favourite
    // column has the index -1 and comes first, while another missing one has the index 8 and lands
    // at the end.
    std::ranges::stable_sort (states, {}, &TableColumnState::index);

    for (const auto& state : states)
    {
        appendColumn (state.id, state.width);
        setColumnVisible (state.id, state.visible);

        // Sorting is 1 for upwards, -1 for downwards and 0 for unsorted, as getColumnStates writes
        // it.
        if (state.sorting != 0)
            setSortColumnId (state.id, state.sorting == 1);
    }
}

void BrowserTableHeader::setFactoryColumns()
{
    // The menu also leads here, when the columns already exist and would otherwise be added twice.
    removeAllColumns();

    for (const auto id : description.columns.getDefaultOrder())
        appendColumn (id, getFactoryWidth (id));

    setSortColumnId (description.factorySortColumnId, true);
}

void BrowserTableHeader::appendColumn (int id, int width)
{
    constexpr auto minimumWidth = ItemTableModel::minimumColumnWidth;
    constexpr int noMaximum = -1;

    // The width may come from a stored layout, hence the clamp. The favourite column ignores the
    // given width, and without the other flags it can be neither resized nor dragged nor hidden
    // from the column menu.
    if (isResizable (id))
        addColumn (description.getColumnTitle (id), id, std::clamp (width, minimumWidth, largestStoredWidth),
                   minimumWidth, noMaximum, defaultFlags);
    else
        addColumn ({}, id, ItemTableModel::favouriteColumnWidth, minimumWidth, noMaximum, visible | sortable);
}

int BrowserTableHeader::getFactoryWidth (int id) const
{
    const auto found = description.widthFactors.find (description.getColumnTitle (id));
    // A table 800 wide gives 100 to a usual column and 150 to one with the factor 1.5.
    const auto factor = found != description.widthFactors.end() ? found->second : 1.0;
    return (int) (table.getWidth() * factoryWidthProportion * factor);
}

TableSettings::Columns BrowserTableHeader::getColumnStates() const
{
    TableSettings::Columns states;

    // With false, hidden columns are counted too, so their place and width survive in the layout.
    for (int index = 0; index < getNumColumns (false); ++index)
    {
        const auto id = getColumnIdOfIndex (index, false);
        const auto sorting = id != getSortColumnId() ? 0 : (isSortedForwards() ? 1 : -1);
        states[id] = { id, index, getColumnName (id), getColumnWidth (id), isColumnVisible (id), sorting };
    }

    return states;
}

void BrowserTableHeader::saveAsDefault() const
{
    auto& block = settings->getTableSettings (description.browser);

    for (const auto& [id, state] : getColumnStates())
        block.setColumn (state, false);

    block.persist();
}

void BrowserTableHeader::columnClicked (int columnId, const juce::ModifierKeys& modifiers)
{
    if (modifiers.isPopupMenu() || columnId == 0)
        return;

    // The third click ends at id 0, which belongs to no column, so no header is marked and the
    // rows return to the order of their source.
    if (columnId != getSortColumnId())
        setSortColumnId (columnId, true);
    else if (isSortedForwards())
        setSortColumnId (columnId, false);
    else
        setSortColumnId (0, true);
}

void BrowserTableHeader::mouseDoubleClick (const juce::MouseEvent& event)
{
    for (int index = 0; index < getNumColumns (true); ++index)
    {
        const auto id = getColumnIdOfIndex (index, true);

        // A border at x = 200 reacts from 197 to 203. The favourite column's border is left out
        // because its width is fixed.
        if (isResizable (id) && std::abs (event.x - getColumnPosition (index).getRight()) <= borderReach)
            return table.autoSizeColumn (id);
    }
}

void BrowserTableHeader::addMenuItems (juce::PopupMenu& menu, int clickedColumnId)
{
    TableHeaderComponent::addMenuItems (menu, clickedColumnId);
    LayoutMenu::addCommands (menu, clickedColumnId != 0, isResizable (clickedColumnId));
}

void BrowserTableHeader::reactToMenuItem (int command, int clickedColumnId)
{
    switch (command)
    {
        case LayoutMenu::fitColumn: table.autoSizeColumn (clickedColumnId); break;
        case LayoutMenu::fitAllColumns: table.autoSizeAllColumns(); break;
        case LayoutMenu::saveAsDefault: saveAsDefault(); break;

        case LayoutMenu::restoreFactorySettings:
            setFactoryColumns();
            setSortColumnId (0, true);
            break;

        default: TableHeaderComponent::reactToMenuItem (command, clickedColumnId);
    }
}

void BrowserTableHeader::showColumnChooserMenu (int clickedColumnId)
{
    juce::PopupMenu menu;
    addMenuItems (menu, clickedColumnId);
    menu.setLookAndFeel (&getLookAndFeel());

    openMenuAtMouse (menu, *this,
                     [this, clickedColumnId] (int command)
                     {
                         // A menu that is closed without a choice gives 0.
                         if (command != 0)
                             reactToMenuItem (command, clickedColumnId);
                     });
}
