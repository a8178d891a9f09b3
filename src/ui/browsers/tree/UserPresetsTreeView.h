#pragma once

#include "ui/browsers/tree/UserPresetsTreeViewTableComponent.h"

/** One row for each folder name of the context's program types, which opens to a table of the folder's presets. */
class UserPresetsTreeView final : public juce::TreeView, public juce::ActionBroadcaster, private juce::AsyncUpdater
{
public:
    /** Sent after a right click below the last folder. */
    static constexpr auto backgroundClickedMessage = "Launch Background Pop-up";

    explicit UserPresetsTreeView (const PresetTreeContext&);
    ~UserPresetsTreeView() override;

    /** Keeps what is open and selected, and the scroll position. A folder, if one is named, is selected, opened and
        brought into view; if it does not exist, the first is selected. */
    void rebuildTree (const std::string& folderToReveal);

    /** Takes the highlight from every other folder. */
    void highlightFolder (const std::string& folder);

    /** Null when there is none. */
    UserPresetsTreeViewItem* findFolder (const std::string& folder) const;

    bool anyTopLevelFolderOpen() const;
    void closeAllFolders();
    void setItemHeight (int height);

    /** The order of the folders. */
    static bool compareItemsByName (const BrowserItem& a, const BrowserItem& b);

    void mouseDown (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    std::vector<UserPresetsTreeViewItem*> getFolders() const;
    std::vector<BrowserItem> listFolders() const;
    void addFolder (const BrowserItem& folder);
    void handleAsyncUpdate() override;

    const PresetTreeContext context;
    std::unique_ptr<juce::TreeViewItem> root;
    int itemHeight = 20;

    // The tree lays its items out asynchronously, and can scroll only afterwards.
    int pendingScrollY = 0;
    std::string folderToScrollTo;
};
