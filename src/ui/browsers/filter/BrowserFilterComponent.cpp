/*
 * Lays out one filter list per column and keeps their order, widths and visibility. The order of
 * the vector is the order on screen, hidden lists included, and each list holds its own width and
 * visibility, so a layout is read straight from the lists. Changes to it end in resized(), which
 * places the visible lists and sets the total width. The layout goes back to the instance on
 * destruction, and to the saved default only by a menu command.
 */
#include "ui/browsers/filter/BrowserFilterComponent.h"

#include "ui/browsers/ContextMenus.h"
#include "ui/browsers/LayoutMenu.h"
#include "ui/browsers/filter/FilterHeaderGestures.h"

namespace
{
constexpr int factoryWidth = 200, minimumWidth = 50, maximumWidth = 1000;
constexpr int initialHeight = 206, roomForScrollBar = 10;
} // namespace

// savedDefault refers into the settings object, so the header has to declare the shared pointer
// before it: members are initialised in the order of their declaration.
BrowserFilterComponent::BrowserFilterComponent (std::vector<BrowserColumn> filterColumns, List::Listener& listener,
                                                KorvexGlobalSettings::Browser browser,
                                                BrowserFilterComponentSettings::Columns& instanceLayout)
    : columns (std::move (filterColumns)),
      savedDefault (settings->getFilterSettings (browser)),
      store (instanceLayout),
      gestures (std::make_unique<FilterHeaderGestures> (*this))
{
    // The instance's layout counts when it knows the first column; a column that it lacks then gets no list.
    const auto isFromInstance = ! columns.empty() && store.contains (columns.front().first);
    const auto& stored = isFromInstance ? store : savedDefault.getColumns();

    // A column without a stored state gets an index equal to the number of columns. With 4 columns
    // that is 4, behind stored positions 0 to 3, and the stable sort below keeps several such
    // columns in their given order.
    const auto getState = [&] (int id) {
        return stored.contains (id) ? stored.at (id)
                                    : FilterColumnState { id, (int) columns.size(), factoryWidth, true };
    };

    for (const auto& [id, title] : columns)
    {
        if (isFromInstance && ! store.contains (id))
            continue;

        auto& list = *lists.emplace_back (std::make_unique<List> (id, title, listener));
        // A stored width outside 50 to 1000 is pulled into that range, so 20 becomes 50. The
        // height of 0 lasts until the first resized().
        list.setSize (std::clamp (getState (id).width, minimumWidth, maximumWidth), 0);
        list.setVisible (getState (id).visible);
        // The lists are declared after the gestures and so are destroyed before them; no header
        // outlives its listener.
        list.getHeader().addMouseListener (gestures.get(), false);
        addChildComponent (list);
    }

    std::ranges::stable_sort (lists, {}, [&] (const auto& list) { return getState (list->getColumnId()).index; });
    // Without a header there would be no menu that brings a list back.
    if (getNumVisibleColumns() == 0)
        restoreFactoryLayout();

    // The width of 0 is only a start: the change of height calls resized(), which puts in the real
    // width.
    setSize (0, initialHeight);
}

// The map belongs to the caller and has to outlive this component. The destructor also has to stay
// in this file, where FilterHeaderGestures is a complete type that the unique_ptr can delete.
BrowserFilterComponent::~BrowserFilterComponent()
{
    store = getColumnStates();
}

void BrowserFilterComponent::resized()
{
    int x = 0;

    for (const auto& list : lists)
    {
        if (list->isVisible())
        {
            list->setBounds (x, 0, list->getWidth(), getHeight() - roomForScrollBar);
            x = list->getRight();
        }
    }

    // This calls resized() once more if the width changes. The second pass arrives at the same x,
    // and as JUCE does not call back for an unchanged size, it ends there. Visible lists of 200
    // and 120 give 320, whatever width a parent had set.
    setSize (x, getHeight());
}

int BrowserFilterComponent::indexOfColumn (int columnId) const
{
    const auto found = std::ranges::find (lists, columnId, &List::getColumnId);
    return found != lists.end() ? (int) (found - lists.begin()) : -1;
}

BrowserFilterComponent::List* BrowserFilterComponent::findList (int columnId) const
{
    const auto index = indexOfColumn (columnId);
    return index >= 0 ? &getList (index) : nullptr;
}

void BrowserFilterComponent::clearAllValues (RefillFlags flags)
{
    for (const auto& list : lists)
        list->clearValues (flags);
}

void BrowserFilterComponent::addColumnValue (int columnId, const juce::String& cellText)
{
    if (auto* list = findList (columnId))
        list->addValues (cellText);
}

void BrowserFilterComponent::refreshAllLists()
{
    for (const auto& list : lists)
        list->refreshList();
}

void BrowserFilterComponent::setActiveColumn (int columnId)
{
    // An id that no list has leaves every list inactive.
    for (const auto& list : lists)
        list->setActive (list->getColumnId() == columnId);
}

std::map<int, juce::StringArray> BrowserFilterComponent::getSelections() const
{
    std::map<int, juce::StringArray> selections;

    for (const auto& list : lists)
        if (! list->getSelectedValues().isEmpty())
            selections[list->getColumnId()] = list->getSelectedValues();

    return selections;
}

bool BrowserFilterComponent::hasAnySelection() const
{
    return std::ranges::any_of (lists, [] (const auto& list) { return ! list->getSelectedValues().isEmpty(); });
}

void BrowserFilterComponent::clearAllSelections()
{
    for (const auto& list : lists)
        list->clearSelection();
}

void BrowserFilterComponent::moveColumn (int columnId, int newIndex)
{
    const auto index = indexOfColumn (columnId);

    if (index < 0)
        return;

    // The list is taken out before the erase, which would otherwise destroy it. The new index
    // counts positions after the removal: moving A to 2 in A B C D leaves B C D and gives B C A D.
    // A negative or too large index puts the list at the end.
    auto list = std::move (lists[(size_t) index]);
    lists.erase (lists.begin() + index);
    lists.insert (juce::isPositiveAndBelow (newIndex, getNumLists()) ? lists.begin() + newIndex : lists.end(),
                  std::move (list));
    resized();
}

void BrowserFilterComponent::setColumnWidth (int columnId, int width)
{
    // A hidden list keeps its width, so fitting all columns passes over it too.
    if (auto* list = findList (columnId); list != nullptr && list->isVisible())
    {
        list->setSize (std::clamp (width, minimumWidth, maximumWidth), list->getHeight());
        resized();
    }
}

void BrowserFilterComponent::resizeColumnToFit (int columnId)
{
    if (const auto* list = findList (columnId))
        setColumnWidth (columnId, list->getWidthToFit());
}

void BrowserFilterComponent::resizeAllColumnsToFit()
{
    for (const auto& [id, title] : columns)
        resizeColumnToFit (id);
}

bool BrowserFilterComponent::isColumnVisible (int columnId) const
{
    const auto* list = findList (columnId);
    return list != nullptr && list->isVisible();
}

void BrowserFilterComponent::setColumnVisible (int columnId, bool shouldBeVisible)
{
    if (auto* list = findList (columnId))
    {
        list->setVisible (shouldBeVisible);
        resized();
    }
}

int BrowserFilterComponent::getNumVisibleColumns() const
{
    return (int) std::ranges::count_if (lists, &List::isVisible);
}

FilterColumnState BrowserFilterComponent::getColumnState (int index) const
{
    const auto& list = getList (index);
    return { list.getColumnId(), index, list.getWidth(), list.isVisible() };
}

void BrowserFilterComponent::restoreFactoryLayout()
{
    // Sending each column to the end in turn restores the original order: C A B becomes C B A,
    // then C A B, then A B C. A list has to be made visible first, because setColumnWidth()
    // ignores hidden ones.
    for (const auto& [id, title] : columns)
    {
        setColumnVisible (id, true);
        setColumnWidth (id, factoryWidth);
        moveColumn (id, getNumLists());
    }
}

BrowserFilterComponentSettings::Columns BrowserFilterComponent::getColumnStates() const
{
    BrowserFilterComponentSettings::Columns states;

    for (int index = 0; index < getNumLists(); ++index)
        states[getList (index).getColumnId()] = getColumnState (index);

    return states;
}

void BrowserFilterComponent::showMenu (int clickedColumnId)
{
    const auto numVisible = getNumVisibleColumns();
    juce::PopupMenu menu;

    // The last visible list cannot be unticked, so there is always a header left to open this menu
    // from. The item ids are the column ids, which have to stay below the layout commands.
    for (const auto& list : lists)
        menu.addItem (list->getColumnId(), list->getName(), numVisible > 1 || ! list->isVisible(), list->isVisible());

    LayoutMenu::addCommands (menu, true, true);
    showMenuAtMouse (menu, *this,
                     [this, clickedColumnId] (int command) { handleMenuResult (command, clickedColumnId); });
}

void BrowserFilterComponent::handleMenuResult (int command, int clickedColumnId)
{
    switch (command)
    {
        case LayoutMenu::fitColumn: resizeColumnToFit (clickedColumnId); break;
        case LayoutMenu::restoreFactorySettings: restoreFactoryLayout(); break;

        case LayoutMenu::fitAllColumns: resizeAllColumnsToFit(); break;

        case LayoutMenu::saveAsDefault:
            // Only columns that have a list are passed on, and the settings are persisted once,
            // after the last of them.
            for (const auto& [id, state] : getColumnStates())
                savedDefault.setColumn (state, false);

            savedDefault.persist();
            break;

        // Any other number is taken as a column id and toggles that list; one that no list has
        // changes nothing.
        default: setColumnVisible (command, ! isColumnVisible (command));
    }
}
