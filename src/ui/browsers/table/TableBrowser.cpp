/*
 * Ties the header, the search field, the filter strip and the row store into one browser view. The
 * header's sort column, the search text and the strip's selections are the inputs;
 * applyFilterAndSearch reads them, sorts and filters the rows, refreshes the table, restores the
 * selection and refills the filter lists. Rows marked as stale are collected again in the next
 * refreshView. Search text, filter view and column layout are read in the constructor and written
 * back in the destructor.
 */
#include "ui/browsers/table/TableBrowser.h"

#include "halden/juce_ext/Conversions.h"
#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/TypeAhead.h"
#include "ui/browsers/table/BrowserTableHeader.h"
#include "ui/exchange/common/ExchangeRequests.h"

namespace
{
constexpr int width = TableBrowser::designWidth, height = TableBrowser::designHeight;
constexpr int toolbarHeight = 25, buttonSide = 18, messageWidth = 800, messageHeight = 280;
// Half the space below the toolbar, rounded down. With a height of 300 the strip is 137 high and
// ends at 162, which is also where the area below it starts, as 162.5 is cut to 162.
constexpr int stripHeight = (int) ((height - toolbarHeight) * 0.5);

const juce::Rectangle<int> searchFieldArea { 4, 3, 150, buttonSide },
    resetFilterButtonArea { 165, 3, buttonSide, buttonSide }, filterButtonArea { 185, 3, buttonSide, buttonSide },
    closeButtonArea { (int) (width - 22.75), 3, buttonSide, buttonSide },
    filterStripArea { 0, toolbarHeight, width, stripHeight },
    fullTableArea { 0, toolbarHeight, width, height - toolbarHeight },
    tableAreaBelowStrip { 0, (int) ((height - toolbarHeight) * 0.5 + toolbarHeight), width, stripHeight },
    messageArea = juce::Rectangle<int> (messageWidth, messageHeight).withCentre ({ width / 2, height / 2 });

constexpr float messageFontHeight = 16.0f;
constexpr int unsortedTypeAheadColumnId = 2;

juce::String getSessionText (const BrowserContext& context, const char* key)
{
    return Halden::juce_ext::toJuceString (Halden::json::asString (context.processor.getSessionMetadata (key)));
}
} // namespace

// The base classes are built before the members, so they can still read the parameter. After the
// move only description holds the values, and members that use it must be declared after it.
TableBrowser::TableBrowser (const BrowserContext& browserContext, BrowserDescription browserDescription)
    : AudioApplicationEditor (browserContext.processor, browserDescription.componentName),
      ItemTableModel (browserDescription.getFavouriteColumnId()),
      context (browserContext),
      library (context),
      description (std::move (browserDescription)),
      rows (description.columns.getFilterColumns()),
      isFilterVisible (Halden::json::asBool (context.processor.getSessionMetadata (description.filterVisibleKey))),
      searchField (getSessionText (context, description.searchTextKey),
                   getSessionText (context, description.previousSearchTextKey)),
      filterStrip (description.columns.getFilterColumns(), *this, description.browser, getInstanceLayout().filterStrip),
      filterViewport (filterStrip)
{
    auto ownHeader = std::make_unique<BrowserTableHeader> (table, description);
    // The table owns the header from setHeader on; this plain pointer is valid as long as the
    // table keeps it.
    header = ownHeader.get();
    table.setHeader (std::move (ownHeader));
    table.setModel (this);
    table.addKeyListener (this);

    searchField.onSearchTextChange = [this] { applyFilterAndSearch ({ .force = true }); };

    messageLabel.setJustificationType (juce::Justification::centred);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel.setFontScaled (makeFont (getInterSemiBoldTypeface()),
                                messageFontHeight / messageArea.toFloat().getHeight());

    addAndMakeVisible (table);
    addAndMakeVisible (searchField);
    addChildComponent (filterViewport);
    BrowserStyle::lightenScrollBars (filterViewport);
    addChildComponent (messageLabel);
    setUpButtons();
    setOpaque (true);
    setDesignSize (designWidth, designHeight);
    // Comes after setDesignSize because factory widths are computed from the table's width.
    header->setUpColumns (getInstanceLayout().table);

    for (const auto type : description.programTypes)
        library.getManager (type).addActionListener (this);

    library.getProfilesManager().addChangeListener (this);
}

TableBrowser::~TableBrowser()
{
    library.getProfilesManager().removeChangeListener (this);

    for (const auto type : description.programTypes)
        library.getManager (type).removeActionListener (this);

    getInstanceLayout().table = header->getColumnStates();

    auto& session = context.processor;
    session.setSessionMetadataChecked (description.filterVisibleKey, isFilterVisible);
    session.setSessionMetadataChecked (description.searchTextKey, searchField.getSearchText().toStdString());
    session.setSessionMetadataChecked (description.previousSearchTextKey,
                                       searchField.getPreviousSearchText().toStdString());

    // The focus must not wander through the children while they go.
    giveAwayKeyboardFocus();
    table.removeKeyListener (this);
    // getRow is pure virtual in the base class that owns the table, so the table must let go of
    // the model before that class's destructor runs.
    table.setModel (nullptr);
}

void TableBrowser::setUpButtons()
{
    using BrowserStyle::getIcon;
    const auto accent = KorvexLookAndFeel::getAccentOrange();

    BrowserStyle::setIcon (filterButton, getIcon ("IconBrowserFilter.svg", juce::Colours::white),
                           getIcon ("IconBrowserFilter.svg", accent));
    filterButton.setTooltip ("Toggle browser filter view");
    filterButton.setClickingTogglesState (true);
    // The button and isFilterVisible start equal and both flip on a click, the button by itself
    // and the flag in toggleFilterView, so neither may be changed alone.
    filterButton.setToggleState (isFilterVisible, juce::dontSendNotification);
    filterButton.onClick = [this] { toggleFilterView(); };
    addAndMakeVisible (filterButton);

    BrowserStyle::setIcon (resetFilterButton, getIcon ("IconResetArrow.svg", accent));
    resetFilterButton.setTooltip ("Reset filter selection");
    resetFilterButton.onClick = [this] { resetFilterSelection (true); };
    addChildComponent (resetFilterButton);

    closeButton.setTooltip ("Close browser view");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);
}

void TableBrowser::layoutComponents()
{
    // The strip ends where the table begins, at every scale.
    const auto place = [&helper = getResizeHelper()] (juce::Component& child, juce::Rectangle<int> area)
    { helper.setScaledEdges (child, area); };

    place (searchField, searchFieldArea);
    place (resetFilterButton, resetFilterButtonArea);
    place (filterButton, filterButtonArea);
    place (closeButton, closeButtonArea);
    place (filterViewport, filterStripArea);
    place (table, isFilterVisible ? tableAreaBelowStrip : fullTableArea);
    place (messageLabel, messageArea);

    filterStrip.setSize (filterStrip.getWidth(), filterViewport.getHeight());
}

void TableBrowser::paint (juce::Graphics& g)
{
    g.fillAll (KorvexLookAndFeel::getPanelBlack());
}

void TableBrowser::refreshView()
{
    // Until the database has been read, the hearts shown are the ones known in memory.
    if (const auto changes = library.countOutsideFavouriteChanges();
        std::exchange (outsideFavouriteChanges, changes) != changes)
        favouritesArrived();

    // Must run before the selection below, which searches the rows that this call may rebuild.
    updateContent();

    const auto loadedItem = getLoadedItem().value_or (BrowserItem());

    if (std::exchange (highlightedItem, loadedItem) != loadedItem)
        refreshTable();

    if (isSelectPending)
        selectItem (loadedItem, false);
}

void TableBrowser::afterVisibilityChanged()
{
    if (! isVisible())
        return;

    updateFavourites(); // another view may have changed them
    // updateFilterLists does nothing while the view is hidden, so lists that have gone stale in
    // the meantime are filled here.
    updateFilterLists ({ .force = true });
    refreshTable();
}

void TableBrowser::updateContent()
{
    rebuildRowsIfStale();

    // Asks all rows, not just the shown ones: a search without a hit leaves an empty table with
    // the search field still in reach, and the message appears only if no item is listed at all.
    if (rows.anyOf ([this] (const BrowserItem& item) { return isListed (item); }))
        showTable();
    else
        showMessage (description.emptyText);
}

void TableBrowser::showTable()
{
    messageLabel.setVisible (false);
    showControls (true);
}

void TableBrowser::showMessage (const juce::String& text)
{
    messageLabel.setText (text, juce::dontSendNotification);
    messageLabel.setVisible (text.isNotEmpty());
    showControls (false);
}

void TableBrowser::showControls (bool shouldShow)
{
    searchField.setVisible (shouldShow);
    filterButton.setVisible (shouldShow);
    resetFilterButton.setVisible (shouldShow && filterStrip.hasAnySelection());
    filterViewport.setVisible (shouldShow && isFilterVisible);
    table.setVisible (shouldShow);
}

// Hiding the strip does not lift its selections: applyFilterAndSearch keeps reading them, and the
// reset button stays visible while there are any.
void TableBrowser::toggleFilterView()
{
    isFilterVisible = ! isFilterVisible;
    filterViewport.setVisible (isFilterVisible);
    layoutComponents();
    updateFilterLists ({ .force = true });
}

void TableBrowser::actionListenerCallback (const juce::String& message)
{
    if (message.contains (PresetBrowserUtils::presetsTreeUpdatedMessage)
        || message == PresetBrowserUtils::programMetadataChangeMessage)
        invalidateRows();
}

void TableBrowser::rebuildRowsIfStale()
{
    // The flag is cleared before the rows are collected, so a change reported meanwhile can set it
    // again and is not lost.
    if (! std::exchange (rowsAreStale, false))
        return;

    rows.assign (collectRows(), [this] (const BrowserItem& item) { return isFavourite (item); });
    // assign leaves nothing shown, so the filter has to run at once. The new rows may lack the
    // selected values, so the selections go too.
    applyFilterAndSearch ({ .force = true, .forgetSelection = true });
}

void TableBrowser::applyFilterAndSearch (RefillFlags flags)
{
    // A selection that the lists are about to forget must not narrow the rows.
    if (flags.forgetSelection)
        filterStrip.clearAllSelections();

    // The order of these steps matters: filter copies what sort has left, the table must know its
    // new row count before a row is selected, and the filter lists take their texts from the shown
    // rows. sort returns at once if neither column nor direction has changed.
    rows.sort (header->getSortColumnId(), header->isSortedForwards());
    rows.filter (searchField.getSearchText(), filterStrip.getSelections(),
                 [this] (const BrowserItem& item) { return isListed (item); });
    refreshTable();
    selectStoredItem();
    updateFilterLists (flags);
}

void TableBrowser::updateFilterLists (RefillFlags flags)
{
    if (! isVisible() || ! isFilterVisible)
        return;

    filterStrip.clearAllValues (flags);
    rows.forEachShownText ([this] (int columnId, const juce::String& text)
                           { filterStrip.addColumnValue (columnId, text); });
    filterStrip.refreshAllLists();
}

void TableBrowser::filterSelectionChanged (int, const juce::StringArray&)
{
    resetFilterButton.setVisible (filterStrip.hasAnySelection());
}

void TableBrowser::filterColumnChanged (int columnId)
{
    filterStrip.setActiveColumn (columnId);
    applyFilterAndSearch ({});
}

void TableBrowser::sortOrderChanged (int, bool)
{
    applyFilterAndSearch ({});
}

void TableBrowser::prepareForShow()
{
    // Comes first, since the reset runs selectStoredItem and would otherwise mark the item of an
    // earlier selection.
    selectLoadedItemAtNextRefresh();
    resetSearchAndFilter();
}

void TableBrowser::resetSearchAndFilter()
{
    clearSearchText();
    // Applies the filter even if nothing was selected, because the search text cleared just before
    // has to take effect too.
    resetFilterSelection (true);
}

void TableBrowser::resetFilterSelection (bool apply)
{
    filterStrip.clearAllSelections();

    if (apply)
        applyFilterAndSearch ({});
}

void TableBrowser::setSearchFieldText (const juce::String& text)
{
    searchField.setText (text, false);
    setSearchText (text);
}

std::optional<BrowserItem> TableBrowser::getLoadedItem() const
{
    const auto& program = context.processor.currentProgram;

    // The first type whose manager accepts the program wins, so the order of programTypes decides
    // if several would.
    for (const auto type : description.programTypes)
        if (library.getManager (type).acceptsProgram (program))
            return BrowserItem { type, program.getBank(), program.getName() };

    return std::nullopt;
}

void TableBrowser::selectLoadedItemAtNextRefresh()
{
    itemToSelect = {};
    isSelectPending = true;
}

void TableBrowser::selectPreset (const std::string& folder, const std::string& name, bool resetFirst)
{
    // Without a type, selectStoredItem compares folder and name only and takes the first row that
    // fits, of whatever type.
    selectItem ({ std::nullopt, folder, name }, resetFirst);
}

void TableBrowser::selectItem (const BrowserItem& item, bool resetFirst)
{
    if (resetFirst)
        resetSearchAndFilter();

    // The item is kept after this call, so a later filter run can select it again once a search no
    // longer hides it. An explicit choice also cancels the pending selection of the loaded item.
    itemToSelect = item;
    isSelectPending = false;
    selectStoredItem();
}

// Sorting and filtering move rows to other indices, so the selection is found again by item. If
// the item is not shown, no row stays selected.
void TableBrowser::selectStoredItem()
{
    table.deselectAllRows();

    for (int index = 0; index < rows.getNumShown(); ++index)
    {
        const auto& item = rows.getShown (index)->item;
        const auto hasType = ! itemToSelect.type || item.type == itemToSelect.type;

        if (hasType && item.name == itemToSelect.name && item.folder == itemToSelect.folder)
            return table.selectRow (index);
    }
}

void TableBrowser::loadRow (int index)
{
    if (const auto* row = rows.getShown (index))
    {
        // A copy, because loading could rebuild the rows that own the original.
        loadItem (BrowserItem (row->item));
        refreshTable();
    }
}

void TableBrowser::stepPreset (bool next)
{
    const auto numRows = rows.getNumShown(), selected = table.getSelectedRow();

    if (numRows == 0)
        return;

    // getSelectedRow is -1 without a selection. With 5 rows, next goes from 4 to 0 and from -1 to
    // 0; previous goes from 3 to 2 and from 0 or -1 to 4.
    loadAndSelectRow (next ? (selected + 1) % numRows : (selected > 0 ? selected : numRows) - 1);
}

void TableBrowser::loadAndSelectRow (int index)
{
    loadRow (index);
    table.selectRow (index);
}

// As a key listener this gets the table's keys before the table does, so the arrows load the
// neighbouring row as well as selecting it, and wrap round at the ends. A typed character only
// selects.
bool TableBrowser::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        stepPreset (key.isKeyCode (juce::KeyPress::downKey));
        return true;
    }

    if (! TypeAhead::isInitial (key))
        return false;

    const auto columnId = header->getSortColumnId() != 0 ? header->getSortColumnId() : unsortedTypeAheadColumnId;
    const auto getText = [&] (int index) { return rows.getShown (index)->getText (columnId); };

    if (const auto row = TypeAhead::findRow (key, rows.getNumShown(), getText); row >= 0)
        table.selectRow (row);

    // Also true without a hit, so the character does not travel on to other components as a
    // shortcut.
    return true;
}

void TableBrowser::cellClicked (int index, int, const juce::MouseEvent& event)
{
    if (const auto* row = rows.getShown (index); row != nullptr && event.mods.isPopupMenu())
        showRowMenu (row->item);
}

int TableBrowser::getColumnAutoSizeWidth (int columnId)
{
    constexpr int roomBesideTitle = 21, roomBesideText = 8;

    if (columnId == description.getFavouriteColumnId())
        return favouriteColumnWidth;

    const auto titleFont = makeDefaultFont ((float) header->getHeight() * 0.75f, juce::Font::bold);
    const auto rowFont = BrowserStyle::getRowFont();
    // With a title 40 wide and a longest text of 60, the column gets 68, the larger of 40 + 21 and
    // 60 + 8. Only the shown rows are measured.
    auto width = BrowserStyle::getWidthOf (description.getColumnTitle (columnId), titleFont) + roomBesideTitle;

    for (int index = 0; index < rows.getNumShown(); ++index)
        width = std::max (width, BrowserStyle::getWidthOf (rows.getShown (index)->getText (columnId), rowFont)
                                     + roomBesideText);

    return width;
}

void TableBrowser::favouriteToggled (const BrowserItem& item, bool favourite, bool notify)
{
    // The callback may outlive this browser if a failure is reported late, hence the SafePointer.
    // The heart may already show the wished state by then, so the favourites are read again and
    // the other views are told even if notify was false.
    const auto onFailure = [safeThis = juce::Component::SafePointer (this)] (const juce::String& error)
    {
        if (safeThis == nullptr)
            return;

        safeThis->updateFavourites();
        safeThis->refreshTable();
        safeThis->sendActionMessage (PresetBrowserUtils::favouritesChangedMessage);
        showActionErrorOnce (*safeThis, "Error", error);
    };

    library.setFavourite (item, favourite, onFailure);
    updateFavourites();

    if (notify)
        sendActionMessage (PresetBrowserUtils::favouritesChangedMessage);
}

void TableBrowser::favouritesArrived()
{
    updateFavourites();
    refreshTable();
}

void TableBrowser::updateFavourites()
{
    rows.updateFavourites ([this] (const BrowserItem& item) { return isFavourite (item); });
}
