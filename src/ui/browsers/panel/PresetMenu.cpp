/*
 * Fills a popup menu once, when it is constructed, from what the clicked item names: a preset,
 * only a folder, or neither. Whether an entry is enabled is settled at that moment, while its
 * action runs later with the live panel and a copy of the item. Uploads therefore look their
 * programs up on the click and hand copies to the uploader. Most other actions go back through the
 * panel or its dialogs.
 */
#include "ui/browsers/panel/PresetMenu.h"

#include "halden/juce_ext/Conversions.h"
#include "platform/Opener.h"
#include "platform/System.h"

using Halden::juce_ext::toJuceString;

// The item must have a type, as the manager is chosen by it; that works because item is declared,
// and so initialised, before manager.
PresetMenu::PresetMenu (Panel& owner, BrowserItem clickedItem, Panel::MenuOrigin origin)
    : panel (owner),
      item (std::move (clickedItem)),
      manager (panel.library.getManager (*item.type)),
      showsTraceEntries (panel.getCurrentType() != ProgramType::userPreset)
{
    const auto isForCurrentPreset = origin == Panel::MenuOrigin::currentPresetButton;
    // The button's menu asks about the running program itself, the others look up the folder and
    // name. If that fails, preset entries such as Rename are still listed but disabled.
    const auto exists =
        isForCurrentPreset ? panel.holdsCurrentProgram() : manager.containsProgram (item.folder, item.name);

    if (isForCurrentPreset && exists)
        addCurrentPresetHeading();

    if (! item.name.empty())
    {
        addPresetEntries (exists);
    }
    else if (! item.folder.empty())
    {
        addFolderEntries();
    }
    else
    {
        add ("New Folder", true, [] (Panel& p, auto&) { p.showCreateFolderDialog(); });
        addRevealEntry();
    }

    if (origin != Panel::MenuOrigin::browser)
        addTreeEntries();

    if (isForCurrentPreset)
    {
        menu.addSeparator();
        add ("Factory Defaults", true,
             [] (Panel& p, auto&)
             {
                 p.context.processor.loadDefaultProgram();
                 p.context.host.setPresetTabsVisible (false);
             });
    }
}

std::function<void()> PresetMenu::bind (Action action) const
{
    // Captures copies and not this, because showPopupMenuForItem makes the PresetMenu as a
    // temporary that is gone after show().
    return [safePanel = juce::Component::SafePointer (&panel), menuItem = item, action]
    {
        if (safePanel != nullptr)
            action (*safePanel.getComponent(), menuItem);
    };
}

void PresetMenu::add (const juce::String& text, bool isEnabled, Action action)
{
    menu.addItem (text, isEnabled, false, bind (std::move (action)));
}

void PresetMenu::addFolderMenu (const juce::String& text, bool isEnabled, const std::string& leftOut,
                                FolderAction action)
{
    juce::PopupMenu folders;

    // With banks A, B and C and leftOut B, the submenu offers A and C; an empty leftOut drops no
    // named folder. Each entry captures its folder by value and does not depend on the bank list
    // later.
    for (const auto& bank : manager.getBanks())
        if (const auto& folder = bank.first; folder != leftOut)
            folders.addItem (toJuceString (folder),
                             bind ([action, folder] (Panel& p, auto& i) { action (p, i, folder); }));

    menu.addSubMenu (text, folders, isEnabled);
}

void PresetMenu::addCurrentPresetHeading()
{
    for (const auto& text : { std::string ("Current Preset Info"), "Folder: " + item.folder, "Preset: " + item.name })
        menu.addItem (toJuceString (text), false, false, nullptr);

    menu.addSeparator();
}

void PresetMenu::addFolderEntries()
{
    // The running program is saved as the panel's current type, so a folder item of another type
    // does not get this entry.
    if (item.type == panel.getCurrentType())
    {
        add ("Save To Folder", true, [] (Panel& p, auto& i) { askToSaveIn (p, i, i.folder); });
        menu.addSeparator();
    }

    add ("Rename", true, [] (Panel& p, auto& i) { p.dialogs.showRenameFolderDialog (i.folder); });
    add ("Delete", true, [] (Panel& p, auto& i) { p.dialogs.showDeleteFolderDialog (i.folder); });
    addRevealEntry();

    if (showsTraceEntries)
    {
        menu.addSeparator();
        addUploadEntries ("Upload Folder to Discover");
    }
}

void PresetMenu::addPresetEntries (bool exists)
{
    const auto move = [] (Panel& p, const BrowserItem& i, const std::string& target) { p.movePreset (i, target); };

    add ("Rename", exists, [] (Panel& p, auto& i) { p.dialogs.showRenamePresetDialog (i); });
    addFolderMenu ("Move Preset To...", exists, item.folder, move);
    add ("Delete", exists, [] (Panel& p, auto& i) { p.dialogs.showDeletePresetDialog (i); });
    addRevealEntry();

    if (exists && panel.library.isLoaded (item))
        addLoadedPresetEntries();

    if (exists && showsTraceEntries)
    {
        menu.addSeparator();
        add ("Edit Preset Info", true, [] (Panel& p, auto& i) { p.dialogs.showEditPresetInfoDialog (i); });
        addUploadEntries ("Upload to Discover");
    }
}

void PresetMenu::addLoadedPresetEntries()
{
    const auto& processor = panel.context.processor;
    const auto isModified = processor.currentProgram.isModified();

    menu.addSeparator();
    add ("Save", isModified, [] (Panel& p, auto&) { p.saveCurrentPreset(); });
    // Nothing is left out here, as the preset's own folder is a valid target for saving under
    // another name.
    addFolderMenu ("Save To Folder...", true, {}, askToSaveIn);
    menu.addSeparator();
    add ("Revert", isModified, [] (Panel& p, auto&) { p.revertCurrentPreset(); });
    add ("Copy Settings", true, [] (Panel& p, auto&) { p.copySettings(); });
    add ("Paste Settings", Panel::canPasteSettings(), [] (Panel& p, auto&) { p.pasteSettings(); });
    add ("Undo", processor.undoRedoHandler.canUndo(), [] (Panel& p, auto&) { p.undo(); });
    add ("Redo", processor.undoRedoHandler.canRedo(), [] (Panel& p, auto&) { p.redo(); });
}

void PresetMenu::addRevealEntry()
{
    const auto file = manager.getProgramFile (item.folder, item.name);

    // One trace folder is three folders on disk, so what holds them all is shown.
    const auto spansTypes = panel.types.size() > 1 && item.name.empty();
    const auto shown = Halden::juce_ext::toPath (spansTypes ? manager.getFolder().getParentDirectory() : file);

    const auto* text = platform::thisSystem == platform::System::macOS ? "Show in Finder" : "Show in Explorer";
    // The item's own file decides whether the entry is enabled, even when the parent folder is
    // what gets shown.
    add (text, file.exists(), [shown] (auto&, auto&) { platform::revealFile (shown); });
}

void PresetMenu::addUploadEntries (const juce::String& text)
{
    // Disabling the entries is what keeps the actions below from running without an uploader,
    // which they dereference.
    const auto canUpload = panel.uploader != nullptr;

    const auto uploadWithOptions = [] (Panel& p, const BrowserItem& i)
    {
        // The options are read in the inner callback, so the form counts as it stands then, not as
        // it was when the dialog opened.
        p.dialogs.showUploadOptionsDialog (p.uploader->getOptionsForm(),
                                           [&p, i] { upload (p, i, p.uploader->getChosenOptions()); });
    };

    add (text, canUpload, [] (Panel& p, auto& i) { upload (p, i, {}); });

    if (panel.mayUploadForOtherUsers())
        add (text + " - Advanced", canUpload, uploadWithOptions);
}

void PresetMenu::addTreeEntries()
{
    menu.addSeparator();
    add ("Open Full Browser", true, [] (Panel& p, auto& i) { p.openFullBrowser (*i.type); });
    add ("Close All Folders", panel.tree.anyTopLevelFolderOpen(), [] (Panel& p, auto&) { p.tree.closeAllFolders(); });
}

// A named item goes up alone, and nothing happens if the library does not find it. A folder is
// gathered from all trace types, whichever type was clicked: 2 programs of one type and 1 of
// another make a vector of 3.
void PresetMenu::upload (Panel& owner, const BrowserItem& uploaded, const PresetUploader::Options& options)
{
    auto& editor = owner.dialogs.getParent();

    if (! uploaded.name.empty())
    {
        if (const auto* program = owner.library.findProgram (uploaded))
            owner.uploader->uploadProgram (std::make_shared<Halden::Program> (*program), editor, options);

        return;
    }

    std::vector<PresetUploader::ProgramPtr> programs;
    const auto addCopy = [&] (auto&, const auto& program)
    { programs.push_back (std::make_shared<Halden::Program> (program)); };

    for (const auto type : BrowserLibrary::traceTypes)
        owner.library.forEachProgramInFolder (type, uploaded.folder, addCopy);

    owner.uploader->uploadFolder (uploaded.folder, std::move (programs), editor, options);
}

// The suggested name is the running program's, whatever was clicked; only type and folder come
// from the menu.
void PresetMenu::askToSaveIn (Panel& owner, const BrowserItem& clicked, const std::string& folder)
{
    owner.showAddPresetDialog (*clicked.type, folder, owner.context.processor.currentProgram.getName());
}
