/*
 * Builds the folder items from the library's banks, and carries openness, selection and scroll
 * position over each rebuild. A rebuild replaces the whole hierarchy: a hidden root, its folders,
 * and a table item under each. Items and selection are set at once, while scrolling waits for
 * handleAsyncUpdate(). The tree only points at the root, which must therefore be detached before
 * it is destroyed.
 */
#include "ui/browsers/tree/UserPresetsTreeView.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/tree/UserPresetsTreeViewTableItem.h"

using Halden::juce_ext::toJuceString;

namespace
{
struct RootItem final : juce::TreeViewItem
{
    juce::String getUniqueName() const override { return PresetBrowserUtils::aggregatorItemName; }
    bool mightContainSubItems() override { return true; }
};
} // namespace

UserPresetsTreeView::UserPresetsTreeView (const PresetTreeContext& treeContext) : context (treeContext)
{
    setRootItemVisible (false);
    setIndentSize (0);
    setOpenCloseButtonsVisible (false);
    setColour (selectedItemBackgroundColourId, juce::Colours::transparentBlack);
    getViewport()->setScrollBarsShown (true, false);
    BrowserStyle::lightenScrollBars (*getViewport());
}

UserPresetsTreeView::~UserPresetsTreeView()
{
    // The members go before the TreeView base, which would otherwise still point at a deleted
    // root.
    setRootItem (nullptr);
}

void UserPresetsTreeView::rebuildTree (const std::string& folderToReveal)
{
    // Taken first, since the selection it records is cleared below. Items are found again by
    // getUniqueName(), so those names must stay the same from one rebuild to the next.
    const auto state = getOpennessState (false);

    // While an update is pending, the view may not yet be back where the last rebuild found it.
    // Two rebuilds in a row from 300 thus both return to 300.
    if (! isUpdatePending())
        pendingScrollY = getViewport()->getViewPositionY();

    clearSelectedItems();
    setRootItem (nullptr);
    root = std::make_unique<RootItem>();

    for (const auto& folder : listFolders())
        addFolder (folder);

    setRootItem (root.get());

    if (state != nullptr)
        restoreOpennessState (*state, true);

    if (auto* folder = findFolder (folderToReveal))
    {
        folder->setSelected (true, true);
        folder->setOpen (true);
    }
    else if (! folderToReveal.empty() && root->getNumSubItems() > 0)
    {
        root->getSubItem (0)->setSelected (true, true);
    }

    highlightFolder (folderToReveal);
    folderToScrollTo = folderToReveal;
    triggerAsyncUpdate();
}

std::vector<BrowserItem> UserPresetsTreeView::listFolders() const
{
    std::vector<BrowserItem> folders;

    // A name held by several types gives one folder, which carries the first of those types. Names
    // are compared exactly, so "Bass" and "bass" stay two rows.
    for (const auto type : context.types)
        for (const auto& [name, programs] : context.library.getManager (type).getBanks())
            if (std::ranges::find (folders, name, &BrowserItem::folder) == folders.end())
                folders.push_back ({ type, name, {} });

    // One manager keeps its byte order, with "Zeta" before "alpha"; folders merged from several ignore case.
    if (context.types.size() > 1)
        std::ranges::stable_sort (folders, compareItemsByName);

    return folders;
}

bool UserPresetsTreeView::compareItemsByName (const BrowserItem& a, const BrowserItem& b)
{
    return toJuceString (a.folder).compareIgnoreCase (toJuceString (b.folder)) < 0;
}

void UserPresetsTreeView::addFolder (const BrowserItem& folder)
{
    int numPresets = 0;

    for (const auto type : context.types)
        context.library.forEachProgramInFolder (type, folder.folder, [&] (auto&, auto&) { ++numPresets; });

    // An empty folder's table takes no room, but is there for the folder to open onto.
    auto item = std::make_unique<UserPresetsTreeViewItem> (folder, numPresets == 0, itemHeight, context.listener);
    item->addSubItem (std::make_unique<UserPresetsTreeViewTableItem> (context, folder, numPresets).release());

    root->addSubItem (item.release());
}

void UserPresetsTreeView::handleAsyncUpdate()
{
    auto& view = *getViewport();
    view.setViewPosition (0, pendingScrollY);

    if (const auto* folder = findFolder (std::exchange (folderToScrollTo, {})))
    {
        // An open folder's area also spans its table, so the height is cut to the bar's. With bars
        // of 20 and a view 200 high at 0, a folder at 300 is out of sight and moves the view to
        // 310 - 100 = 210.
        const auto area = folder->getItemPosition (false).withHeight (itemHeight);

        if (area.getY() < view.getViewPositionY() || area.getBottom() > view.getViewArea().getBottom())
            view.setViewPosition (0, area.getCentreY() - view.getViewHeight() / 2);
    }
}

std::vector<UserPresetsTreeViewItem*> UserPresetsTreeView::getFolders() const
{
    std::vector<UserPresetsTreeViewItem*> folders;

    // The cast holds because only addFolder() adds to the root. Before the first rebuild there is
    // no root, and the list is empty.
    for (int index = 0; root != nullptr && index < root->getNumSubItems(); ++index)
        folders.push_back (static_cast<UserPresetsTreeViewItem*> (root->getSubItem (index)));

    return folders;
}

UserPresetsTreeViewItem* UserPresetsTreeView::findFolder (const std::string& name) const
{
    const auto folders = getFolders();
    const auto found = std::ranges::find (folders, name, &UserPresetsTreeViewItem::getFolder);
    return found != folders.end() ? *found : nullptr;
}

void UserPresetsTreeView::highlightFolder (const std::string& name)
{
    for (auto* folder : getFolders())
        folder->setHighlighted (folder->getFolder() == name);

    repaint(); // the tables mark the loaded preset
}

bool UserPresetsTreeView::anyTopLevelFolderOpen() const
{
    return std::ranges::any_of (getFolders(), &juce::TreeViewItem::isOpen);
}

void UserPresetsTreeView::closeAllFolders()
{
    for (auto* folder : getFolders())
        folder->setOpen (false);
}

void UserPresetsTreeView::setItemHeight (int height)
{
    // The items refer to itemHeight itself, so a new layout is enough and no rebuild is needed.
    if (std::exchange (itemHeight, height) != height)
        resized();
}

void UserPresetsTreeView::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
        sendActionMessage (backgroundClickedMessage);
}

bool UserPresetsTreeView::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey)
        return TreeView::keyPressed (key);

    // The selected item may be a table, or there may be none: the cast then gives null, and the
    // key still counts as handled.
    if (auto* folder = dynamic_cast<UserPresetsTreeViewItem*> (getSelectedItem (0)))
        folder->setOpen (! folder->isOpen());

    return true;
}
