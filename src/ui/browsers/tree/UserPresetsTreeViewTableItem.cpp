/*
 * Holds a folder's place in the tree and builds the folder's table when the tree asks for one. The
 * item listens to the panel's broadcaster from construction to destruction and remembers the row
 * named in the latest selection message. A new table is given that row, so it shows the current
 * selection even if it did not exist when the message was sent.
 */
#include "ui/browsers/tree/UserPresetsTreeViewTableItem.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/PresetBrowserUtils.h"

UserPresetsTreeViewTableItem::UserPresetsTreeViewTableItem (const PresetTreeContext& treeContext,
                                                            BrowserItem folderItem, int numPresets)
    : context (treeContext),
      folder (std::move (folderItem)),
      numRows (numPresets)
{
    context.broadcaster.addActionListener (this);
}

juce::String UserPresetsTreeViewTableItem::getUniqueName() const
{
    return PresetBrowserUtils::tableItemPrefix + Halden::juce_ext::toJuceString (folder.folder);
}

std::unique_ptr<juce::Component> UserPresetsTreeViewTableItem::createItemComponent()
{
    auto table = std::make_unique<UserPresetsTreeViewTableComponent> (context, folder.folder);
    table->selectRowMatching (selectedRow.folder, selectedRow.name);
    return table;
}

void UserPresetsTreeViewTableItem::paintItem (juce::Graphics& g, int width, int height)
{
    using Folder = UserPresetsTreeViewItem;
    const auto area = juce::Rectangle (width, height).toFloat().reduced ((float) width * Folder::sideMargin, 0.0f);

    g.setColour (Folder::getBarColour());
    // Squares off the upper corners, so that only the lower two stay round.
    g.fillRect (area.withHeight (area.getHeight() / 2));
    g.fillRoundedRectangle (area, Folder::cornerSize);
}

// A click on a row takes the tree's selection from the folder to this item, and still means that folder.
void UserPresetsTreeViewTableItem::itemSelectionChanged (bool isNowSelected)
{
    context.listener.treeItemSelectionChanged (folder, isNowSelected);
}

void UserPresetsTreeViewTableItem::actionListenerCallback (const juce::String& message)
{
    // A message that is not a selection change, such as becameVisible, parses to nothing and
    // leaves the remembered row as it is.
    selectedRow = PresetTreeMessages::parseSelectionChanged (message).value_or (selectedRow);
}
