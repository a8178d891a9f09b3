#pragma once

#include "ui/browsers/panel/PresetDialogs.h"
#include "ui/browsers/tree/UserPresetsTreeView.h"
#include "ui/widgets/view/AutoScaling.h"

/** The user's presets, or traces, as a tree of folders, with the commands that save, rename, move and delete them.
    One folder name spans all of its program types. Its menus and dialogs also serve while it is hidden. */
class UserPresetsComponent final : public AutoScalingMixin<juce::Component>,
                                   public juce::ActionListener,
                                   public juce::ActionBroadcaster,
                                   private UserPresetsTreeViewItem::Listener
{
public:
    /** Where a menu is asked for, which decides on its entries. */
    enum class MenuOrigin
    {
        browser,
        tree,
        currentPresetButton
    };

    /** The first of the types is the one that the current program is saved as. */
    UserPresetsComponent (const BrowserContext&, std::vector<ProgramType> programTypes);
    ~UserPresetsComponent() override;

    ProgramType getCurrentType() const { return types.front(); }

    /** Saves over the current program's preset, or asks for a name if it has none. */
    void saveCurrentPreset();
    void revertCurrentPreset();

    /** Offers the save button only while the current program has changes. The editor calls it on every tick. */
    void updateSaveButton() { saveButton->setEnabled (context.processor.currentProgram.isModified()); }

    /** The clipboard is shared by every plug-in instance of the process. */
    void copySettings();
    void pasteSettings();

    void undo() { context.processor.undoRedoHandler.undo(); }
    void redo() { context.processor.undoRedoHandler.redo(); }

    /** A failure is shown in an alert. */
    void movePreset (const BrowserItem& item, const std::string& targetFolder);

    /** Leaves the tabs for the table browser of that type. */
    void openFullBrowser (ProgramType type);

    /** For a preset; without a name, for the folder; without either, for the background. */
    void showPopupMenuForItem (const BrowserItem& item, MenuOrigin origin);

    /** An empty suggestion stands for "New Preset". */
    void showAddPresetDialog (ProgramType type, const std::string& folder, const std::string& suggestedName)
    {
        dialogs.showAddPresetDialog (type, folder, suggestedName);
    }

    void showCreateFolderDialog() { dialogs.showCreateFolderDialog(); }

    /** The folder of the tree's selected item; empty when there is none. */
    const std::string& getSelectedFolder() const { return selectedFolder; }

    /** Without one, the upload entries are disabled. */
    std::unique_ptr<PresetUploader> uploader;

    /** Asked for each menu: only a user with this right is offered the advanced uploads. */
    std::function<bool()> mayUploadForOtherUsers = [] { return false; };

    void actionListenerCallback (const juce::String& message) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    friend class PresetMenu;

    void treeItemClicked (const BrowserItem&, const juce::MouseEvent&, bool onOptionsMark) override;
    void treeItemDoubleClicked (const BrowserItem&) override;
    void treeItemSelectionChanged (const BrowserItem&, bool isSelected) override;

    juce::Button& addIconButton (const juce::String& name, const std::string& icon, std::function<void()> action);
    void showBackgroundMenu() { showPopupMenuForItem ({ getCurrentType(), {}, {} }, MenuOrigin::tree); }
    bool holdsCurrentProgram() const;
    std::string getFolderOfCurrentProgram() const;
    static bool canPasteSettings();

    const BrowserContext context;
    const BrowserLibrary library;
    const std::vector<ProgramType> types;
    std::string selectedFolder;
    UserPresetsTreeView tree;
    PresetDialogs dialogs;
    std::vector<std::unique_ptr<juce::DrawableButton>> buttons;
    juce::Button* saveButton = nullptr;
};
