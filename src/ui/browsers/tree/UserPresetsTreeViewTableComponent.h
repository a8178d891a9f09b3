#pragma once

#include "ui/browsers/table/ItemTable.h"
#include "ui/browsers/tree/UserPresetsTreeViewItem.h"

/** What the items of one preset tree share. All of it belongs to the panel. */
struct PresetTreeContext
{
    const BrowserLibrary& library;
    const std::vector<ProgramType>& types;
    UserPresetsTreeViewItem::Listener& listener;
    juce::ActionBroadcaster& broadcaster;
};

/** The panel's action messages for the tables of its tree. */
namespace PresetTreeMessages
{
inline constexpr auto becameVisible = "ParentVisibilityChangedToVisible";

/** Tells every table which row is now the only selected one. */
juce::String makeSelectionChanged (const BrowserItem&);

/** The folder and the name; nothing for any other message. */
std::optional<BrowserItem> parseSelectionChanged (const juce::String& message);
} // namespace PresetTreeMessages

/** The table of one folder's presets, or of its traces of all three types. It is as tall as its rows. */
class UserPresetsTreeViewTableComponent final : public juce::Component,
                                                public juce::ActionListener,
                                                private ItemTableModel
{
public:
    UserPresetsTreeViewTableComponent (const PresetTreeContext&, std::string folderName);
    ~UserPresetsTreeViewTableComponent() override;

    static int getHeightForRows (int numRows);

    /** Selects that row if it is here, and otherwise none. The listener is not told. */
    void selectRowMatching (const std::string& bank, const std::string& name);

    void actionListenerCallback (const juce::String& message) override;
    void resized() override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    void addColumns();
    void rebuildRows();

    const BrowserRow* getRow (int index) const override;
    int getNumRows() override { return (int) rows.size(); }
    bool isHighlighted (const BrowserItem& item) const override { return context.library.isLoaded (item); }
    bool isFavourite (const BrowserItem& item) const override { return context.library.isFavourite (item); }
    void favouriteToggled (const BrowserItem&, bool favourite, bool notify) override;

    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void cellDoubleClicked (int row, int, const juce::MouseEvent&) override { returnKeyPressed (row); }
    void returnKeyPressed (int row) override;
    void selectedRowsChanged (int row) override;

    const PresetTreeContext context;
    const std::string folder;
    std::vector<BrowserRow> rows;
    bool isFollowingBroadcast = false;
};
