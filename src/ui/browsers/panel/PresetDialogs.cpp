/*
 * Builds the dialogs for presets and folders and carries out what they are answered with. Each
 * public dialog method prepares a window and passes it to show, either directly or through
 * askForName or confirmDeletion, and the work happens later in a callback. Bank operations return
 * an error text, where empty means success, and showResultMessage turns it into an alert and a
 * bool. Preset operations go to the manager of one type, folder operations through forEachManager
 * to those of all types.
 */
#include "ui/browsers/panel/PresetDialogs.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/product/keys/PresetBrowserUtils.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/browsers/panel/PresetInfoForm.h"
#include "ui/exchange/common/ExchangeRequests.h"

using Halden::juce_ext::toJuceString;

namespace
{
// These names identify the fields both when they are added and when the answer is read, so the two
// places must use the same one.
constexpr auto presetField = "PresetName", folderField = "BankName";
constexpr auto presetPrompt = "Enter the new preset name:", folderPrompt = "Enter the new folder name:";
constexpr int fullInfoExtraHeight = 6, shortInfoExtraHeight = 1;

// Fields that are not showing are passed over, so this works only once the window is on screen.
void focusFirstField (juce::AlertWindow& window)
{
    for (auto* child : window.getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child); field && field->isShowing() && ! field->isReadOnly())
            return field->grabKeyboardFocus();
}
} // namespace

PresetDialogs::PresetDialogs (juce::Component& ownerPanel, juce::ActionBroadcaster& panelBroadcaster,
                              const BrowserContext& context, std::vector<ProgramType> programTypes)
    : panel (ownerPanel),
      broadcaster (panelBroadcaster),
      processor (context.processor),
      library (context),
      types (std::move (programTypes))
{
}

juce::Component& PresetDialogs::getParent() const
{
    return getAlertParent (panel);
}

bool PresetDialogs::showResultMessage (const juce::String& error) const
{
    if (error.isNotEmpty())
        showActionError (panel, "Error", error);

    return error.isEmpty();
}

PresetDialogs::Window PresetDialogs::createWindow (const juce::String& title, const juce::String& message) const
{
    return AlertManager::createAlertWindow (juce::MessageBoxIconType::NoIcon, title, message, &getParent());
}

// Button results decide the outcome: 1 accepts, 0 cancels, and onAccept runs for anything but 0.
void PresetDialogs::show (Window window, const juce::String& acceptText, Answer onAccept, int extraHeight) const
{
    window->addButton (acceptText, 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The reference to the window is taken before the pointer is moved away below. The move hands
    // over ownership but leaves the window at its address, so the fields can still be read through
    // it.
    const auto onClosed = [safePanel = juce::Component::SafePointer (&panel), &shown = *window, onAccept] (int result)
    {
        if (result != 0 && safePanel != nullptr)
            onAccept (shown);
    };

    if (auto* shown = AlertManager::showAlert (std::move (window), onClosed, nullptr, extraHeight))
        focusFirstField (*shown);
}

// The text is made a legal file name before it is compared and handed on, so the action never sees
// the raw input. An empty name is not stopped here.
void PresetDialogs::askForName (Window window, const juce::String& fieldName, NameAction action) const
{
    const auto onAccept = [this, fieldName, action] (const juce::AlertWindow& answered)
    {
        const auto name = toLegalFileName (answered.getTextEditorContents (fieldName));

        // The browsers list nothing of that name.
        if (name == ProgramValues::defaultName)
            showResultMessage ("The name 'Default' is reserved.\nPlease choose another name.");
        else
            action (name.toStdString(), answered);
    };

    show (std::move (window), "OK", onAccept, AlertManager::plainExtraHeight);
}

void PresetDialogs::confirmDeletion (const juce::String& title, const std::string& name,
                                     std::function<void()> action) const
{
    show (
        createWindow (title, "Are you sure you want to delete '" + toJuceString (name) + "'?"), "OK",
        [action] (auto&) { action(); }, AlertManager::plainExtraHeight);
}

// Stops at the first error, so a single alert appears. With two types, a failure of the first
// leaves the second untouched, while a failure of the second leaves the first one's change in
// place.
void PresetDialogs::forEachManager (const std::function<juce::String (ProgramBankManager&)>& operation) const
{
    for (const auto type : types)
        if (! showResultMessage (operation (library.getManager (type))))
            return;
}

void PresetDialogs::showAddPresetDialog (ProgramType type, const std::string& folder, const std::string& suggestedName)
{
    auto& manager = library.getManager (type);
    auto folders = manager.getBankNames();

    // Without any folder there would be nowhere to save, so one is offered, and made on "OK".
    const bool needsFirstFolder = folders.isEmpty();

    if (needsFirstFolder)
        folders.add (manager.getFreeFolderName());

    auto window = createWindow ("Add new preset", presetPrompt);
    window->addTextEditor (presetField, manager.getFreePresetName (folder, suggestedName));
    window->addComboBox (folderField, folders);
    // indexOf gives -1 for an unknown folder, which the max turns into 0, the first entry.
    window->getComboBoxComponent (folderField)
        ->setSelectedItemIndex (std::max (0, folders.indexOf (toJuceString (folder))), juce::dontSendNotification);

    const auto save = [this, &manager, needsFirstFolder] (const std::string& name, const juce::AlertWindow& answered)
    {
        const auto bank = answered.getComboBoxComponent (folderField)->getText().toStdString();

        // The offered folder is made for all types, as with other folder operations, and must
        // exist before the save, which adds to an existing folder. An empty name creates none.
        if (needsFirstFolder && ! name.empty())
            forEachManager ([&] (auto& each) { return each.createFolder (bank); });

        // The load depends on a save without error, because the result of findProgram is
        // dereferenced directly.
        if (showResultMessage (
                manager.saveProgram (processor.currentProgram, bank, name, ProgramBankManager::addToExistingFolder)))
            processor.loadProgram (*manager.findProgram (bank, name));
    };

    askForName (std::move (window), presetField, save);
}

// The item needs a type, which is dereferenced on "OK". It is captured by copy, since this method
// returns before the answer comes and the caller's item may be gone by then.
void PresetDialogs::showRenamePresetDialog (const BrowserItem& item)
{
    auto window = createWindow ("Rename Preset", presetPrompt);
    window->addTextEditor (presetField, toJuceString (item.name));

    askForName (std::move (window), presetField,
                [this, item] (const std::string& name, auto&)
                { showResultMessage (library.getManager (*item.type).renameProgram (item.folder, item.name, name)); });
}

void PresetDialogs::showDeletePresetDialog (const BrowserItem& item)
{
    confirmDeletion ("Delete Preset", item.name,
                     [this, item]
                     { showResultMessage (library.getManager (*item.type).deleteProgram (item.folder, item.name)); });
}

void PresetDialogs::showCreateFolderDialog()
{
    auto window = createWindow ("Create New Folder", folderPrompt);
    // The suggestion comes from the first type alone, so types must not be empty.
    window->addTextEditor (folderField, library.getManager (types.front()).getFreeFolderName());

    askForName (std::move (window), folderField,
                [this] (const std::string& name, auto&)
                { forEachManager ([&] (auto& manager) { return manager.createFolderChecked (name); }); });
}

void PresetDialogs::showRenameFolderDialog (const std::string& folder)
{
    auto window = createWindow ("Rename Folder", folderPrompt);
    window->addTextEditor (folderField, toJuceString (folder));

    askForName (std::move (window), folderField,
                [this, folder] (const std::string& name, auto&)
                { forEachManager ([&] (auto& manager) { return manager.renameFolder (folder, name); }); });
}

void PresetDialogs::showDeleteFolderDialog (const std::string& folder)
{
    confirmDeletion ("Delete Folder", folder,
                     [this, folder]
                     { forEachManager ([&] (auto& manager) { return manager.deleteFolder (folder); }); });
}

// The program found here only fills the fields. The callback keeps the item instead of the
// pointer, and applyPresetInfo looks the program up again.
void PresetDialogs::showEditPresetInfoDialog (const BrowserItem& item)
{
    const auto* trace = library.findProgram (item);

    if (trace == nullptr)
        return;

    auto window = createWindow ("Edit Preset Info", {});
    PresetInfoForm::addFields (*window, *item.type, *trace);

    show (
        std::move (window), "Save",
        [this, item] (const auto& answered) { applyPresetInfo (item, PresetInfoForm::readFields (answered)); },
        item.type == ProgramType::userTrace ? fullInfoExtraHeight : shortInfoExtraHeight);
}

// Saves the texts to the stored program first, and only then brings the loaded one into line.
// withTexts takes its program by value, so neither original is changed in place.
void PresetDialogs::applyPresetInfo (const BrowserItem& item, const std::map<std::string, std::string>& texts)
{
    const auto withTexts = [&texts] (Halden::Program program)
    {
        for (const auto& [key, text] : texts)
            program.setMetadataValue (key, text);

        return program;
    };

    const auto* stored = library.findProgram (item);
    auto& manager = library.getManager (*item.type);

    if (stored == nullptr
        || ! showResultMessage (
            manager.saveProgram (withTexts (*stored), item.folder, item.name, ProgramBankManager::updateExisting)))
        return;

    // The loaded program gets the texts on top of its current state, not the stored one, so
    // unsaved edits survive. Whether there were any is read before the load and marked again after
    // it, so that an edited program still counts as modified.
    if (library.isLoaded (item))
    {
        const auto hasUnsavedEdits = processor.currentProgram.isModified();
        processor.loadProgram (withTexts (processor.currentProgram));

        if (hasUnsavedEdits)
            processor.currentProgram.setModified();
    }

    // Reached after a successful save, whether or not the program is loaded.
    broadcaster.sendActionMessage (PresetBrowserUtils::programMetadataChangeMessage);
}

void PresetDialogs::showUploadOptionsDialog (juce::Component& form, std::function<void()> onUpload)
{
    auto window = createWindow ("Impersonate and/or hide trace", {});
    // An AlertWindow does not delete its custom components, so the form must outlive the window.
    window->addCustomComponent (&form);
    show (
        std::move (window), "Upload", [onUpload] (auto&) { onUpload(); }, 0);
}
