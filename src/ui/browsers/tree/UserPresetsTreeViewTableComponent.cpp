/*
 * Shows one folder's presets as a table and links it to the rest of the tree. Rows are copied from
 * the library by rebuildRows(), and messages from the shared broadcaster say when to rebuild,
 * redraw or follow a selection made elsewhere. What the user does goes the other way, through the
 * context's listener. The flag isFollowingBroadcast separates the two directions, so a followed
 * selection is not reported as a new one.
 */
#include "ui/browsers/tree/UserPresetsTreeViewTableComponent.h"

#include "halden/core/Text.h"
#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "ui/browsers/BrowserStyle.h"
#include "ui/exchange/common/ExchangeRequests.h"

using Halden::juce_ext::toJuceString;

namespace
{
constexpr int heartColumnId = 1, columnWidth = 200, scrollBarHeight = 8;
// The columns that a table leaves out. Ids are not renumbered for this: user presets show 1 to 4,
// other types 1, 2, 5 and 6.
constexpr std::array presetOnlyColumnIds { 3, 4 }, traceOnlyColumnIds { 5, 6 };
constexpr auto selectionChangedPrefix = "TreeViewItemSelectionChanged";

// The position of a text is its column id less one, with the heart's left blank. The order must
// match the ids above and the column titles.
BrowserRow makeRow (const BrowserLibrary& library, const BrowserItem& item, const Halden::Program& program)
{
    if (item.type != ProgramType::userPreset)
    {
        const auto texts = library.describe (item, program, Unquoting::all);
        return { item, { {}, texts.name, {}, {}, texts.author, library.getTypeLabel (*item.type) }, texts.traceTexts };
    }

    const auto texts = library.describe (item, program, Unquoting::descriptions);
    return { item, { {}, texts.name, texts.profilePack, texts.profileName, {}, {} }, texts.traceTexts };
}
} // namespace

// For folder "Bass" and name "Growl" this ends in ":Bass:Growl". The type is not sent, so
// receivers can match on folder and name only.
juce::String PresetTreeMessages::makeSelectionChanged (const BrowserItem& item)
{
    return selectionChangedPrefix + toJuceString (":" + item.folder + ":" + item.name);
}

std::optional<BrowserItem> PresetTreeMessages::parseSelectionChanged (const juce::String& message)
{
    const auto parts = Halden::splitText (message.toStdString(), ':');

    if (parts.size() != 3 || parts[0] != selectionChangedPrefix)
        return std::nullopt;

    return BrowserItem { std::nullopt, parts[1], parts[2] };
}

UserPresetsTreeViewTableComponent::UserPresetsTreeViewTableComponent (const PresetTreeContext& treeContext,
                                                                      std::string folderName)
    : ItemTableModel (heartColumnId),
      context (treeContext),
      folder (std::move (folderName))
{
    table.setModel (this);
    table.getViewport()->setScrollBarThickness (scrollBarHeight);
    table.getViewport()->setScrollBarsShown (false, true, true);
    // Brings in the mouse events of the viewport's children too, which mouseWheelMove() needs to
    // see turns made over the rows.
    table.getViewport()->addMouseListener (this, true);
    addAndMakeVisible (table);
    addColumns();
    rebuildRows();
    // Done last, when the columns and rows that the callback works on exist.
    context.broadcaster.addActionListener (this);
}

UserPresetsTreeViewTableComponent::~UserPresetsTreeViewTableComponent()
{
    context.broadcaster.removeActionListener (this);
    table.setModel (nullptr);
}

// Ten rows take eleven row heights and 8 for the scroll bar.
int UserPresetsTreeViewTableComponent::getHeightForRows (int numRows)
{
    // One more row's height holds the header and the outline.
    return numRows > 0 ? (numRows + 1) * BrowserStyle::rowHeight + scrollBarHeight : 0;
}

void UserPresetsTreeViewTableComponent::addColumns()
{
    using Header = juce::TableHeaderComponent;
    constexpr int noMaximum = -1;

    auto& header = table.getHeader();
    header.setColour (Header::outlineColourId, KorvexLookAndFeel::getPanelBlack());
    header.setColour (Header::highlightColourId, juce::Colours::transparentBlack);
    header.setPopupMenuActive (false);
    header.addColumn ({}, heartColumnId, favouriteColumnWidth, minimumColumnWidth, noMaximum, Header::visible);

    const auto titles = PresetBrowserUtils::getTreeTableColumnNames();
    // Decided by the first type alone, so the context's types are expected to need the same
    // columns.
    const auto& leftOut = context.types.front() == ProgramType::userPreset ? traceOnlyColumnIds : presetOnlyColumnIds;

    for (int id = heartColumnId + 1; id <= titles.size(); ++id)
        if (std::ranges::count (leftOut, id) == 0)
            header.addColumn (titles[id - 1], id, columnWidth, minimumColumnWidth, noMaximum,
                              Header::visible | Header::resizable);
}

void UserPresetsTreeViewTableComponent::rebuildRows()
{
    const auto addRow = [this] (const BrowserItem& item, const Halden::Program& program)
    { rows.push_back (makeRow (context.library, item, program)); };

    rows.clear();

    for (const auto type : context.types)
        context.library.forEachProgramInFolder (type, folder, addRow);

    refreshTable();
}

const BrowserRow* UserPresetsTreeViewTableComponent::getRow (int index) const
{
    // Also covers the -1 that a table gives for no selection, so callers need only test for null.
    return juce::isPositiveAndBelow (index, rows.size()) ? &rows[(size_t) index] : nullptr;
}

void UserPresetsTreeViewTableComponent::selectRowMatching (const std::string& bank, const std::string& name)
{
    const auto matches = [&] (const BrowserRow& row) { return row.item.folder == bank && row.item.name == name; };

    // Traces of two types can share a name: the one that the user picked stays selected.
    if (const auto* selected = getRow (table.getSelectedRow()); selected != nullptr && matches (*selected))
        return;

    // Changing the selection calls selectedRowsChanged() at once; the flag keeps that from
    // reaching the listener, and is put back on leaving.
    const juce::ScopedValueSetter following (isFollowingBroadcast, true);
    table.deselectAllRows();

    // Each table hears the message, and those without a match end with nothing selected. This
    // clears the old selection in other folders.
    if (const auto found = std::ranges::find_if (rows, matches); found != rows.end())
        table.selectRow ((int) (found - rows.begin()));
}

void UserPresetsTreeViewTableComponent::actionListenerCallback (const juce::String& message)
{
    if (message == PresetBrowserUtils::programMetadataChangeMessage)
        rebuildRows();
    else if (message == PresetTreeMessages::becameVisible)
        refreshTable();
    else if (const auto selected = PresetTreeMessages::parseSelectionChanged (message))
        selectRowMatching (selected->folder, selected->name);
}

void UserPresetsTreeViewTableComponent::favouriteToggled (const BrowserItem& item, bool favourite, bool notify)
{
    // The failure may be reported after a rebuild of the tree has deleted this table, hence the
    // safe pointer.
    const auto onFailure = [safeThis = juce::Component::SafePointer (this)] (const juce::String& error)
    {
        if (safeThis == nullptr)
            return;

        // Draws the hearts from the library's state again. Other listeners are told even if notify
        // was false, as they may show the mark that failed.
        safeThis->refreshTable();
        safeThis->context.broadcaster.sendActionMessage (PresetBrowserUtils::favouritesChangedMessage);
        showActionErrorOnce (*safeThis, "Error", error);
    };

    context.library.setFavourite (item, favourite, onFailure);

    if (notify)
        context.broadcaster.sendActionMessage (PresetBrowserUtils::favouritesChangedMessage);
}

void UserPresetsTreeViewTableComponent::cellClicked (int index, int, const juce::MouseEvent& event)
{
    // A copy is passed because the listener's work may lead to rebuildRows(), which destroys the
    // row.
    if (const auto* row = getRow (index))
        context.listener.treeItemClicked (BrowserItem (row->item), event, false);
}

void UserPresetsTreeViewTableComponent::returnKeyPressed (int index)
{
    if (const auto* row = getRow (index))
        context.listener.treeItemDoubleClicked (BrowserItem (row->item));
}

void UserPresetsTreeViewTableComponent::selectedRowsChanged (int index)
{
    // Clearing the selection gives no row and is not reported; the listener hears only of rows
    // that become selected.
    if (const auto* row = getRow (index); row != nullptr && ! isFollowingBroadcast)
        context.listener.treeItemSelectionChanged (row->item, true);
}

void UserPresetsTreeViewTableComponent::resized()
{
    // The same proportion as the bar's margins, so that both line up: 22 on each side at a width
    // of 1000.
    table.setBounds (getLocalBounds().reduced (proportionOfWidth (UserPresetsTreeViewItem::sideMargin), 0));
}

// The table keeps the wheel to itself, but has no rows to scroll to: turning it up or down is meant for the tree.
void UserPresetsTreeViewTableComponent::mouseWheelMove (const juce::MouseEvent& event,
                                                        const juce::MouseWheelDetails& wheel)
{
    // The search starts at the parent and so finds the tree's viewport, not the table's own.
    // Sideways turns, or those with shift held, are left to the table's horizontal scroll bar. The
    // position is converted because the event may come from a child.
    if (auto* treeViewport = findParentComponentOfClass<juce::Viewport>())
        if (wheel.deltaX == 0.0f && ! event.mods.isShiftDown())
            treeViewport->useMouseWheelMoveIfNeeded (event.getEventRelativeTo (treeViewport), wheel);
}
