/*
 * Builds the bar across the top of the editor and turns its clicks into calls on the processor and
 * the editor. Undo and redo go straight to the processor's undo handler, and refreshView reads the
 * resulting states back from it, so no click updates a button by hand. Saving runs in steps that
 * return before the user has answered: a menu, an alert if a saved program would be replaced, then
 * the presets panel. The program type is read once, when the menu opens, and handed through these
 * steps, so that texts and panel agree.
 */
#include "ui/editor/header/HeaderComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/widgets/ControlStates.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr int designWidth = 1402;
constexpr int designHeight = 60;

// Centres.
constexpr int buttonsY = 31;
// Undo, redo, save and settings stand 32 apart, and routing 40 further on, at 1365.
constexpr int undoX = 1229;
constexpr int redoX = 1261;
constexpr int saveX = 1293;
constexpr int settingsX = 1325;
constexpr int routingX = 1365;

// Also handed to the routing selector, so that its button is scaled like the four that are set up
// here.
constexpr float buttonScale = 0.47f;
constexpr float disabledAlpha = 0.6f;

// The items count from 1 because a PopupMenu reports 0 when it is closed without a choice.
enum SaveMenuItem
{
    createFolderItem = 1,
    saveAsNewItem,
    saveItem
};

// Any other answer from the alert leaves the saved program as it is.
enum ReplaceAnswer
{
    replaceAnswer = 1,
    saveAsNewAnswer
};

// Whatever is not marked as signalChainPreset counts as a user preset.
ProgramType getCurrentProgramType (const KorvexProfilerAudioProcessor& processor)
{
    const auto type = Halden::json::asString (processor.getProgramMetadata (ProgramKeys::tracerPresetType));
    return type == ProgramValues::signalChainPreset ? ProgramType::userTrace : ProgramType::userPreset;
}

// Completes the menu texts and the suggested name, as in "Save As New Trace" or "New Preset".
std::string getTypeWord (ProgramType type)
{
    return type == ProgramType::userTrace ? "Trace" : "Preset";
}
} // namespace

HeaderComponent::HeaderComponent (KorvexProfilerAudioProcessor& owner, KorvexProfilerAudioProcessorEditor& parentEditor,
                                  const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner),
      editor (parentEditor),
      profileDisplay (owner, "ProfileInfo"),
      undoButton (CustomImageCache::getImage ("ButtonUndo.png")),
      redoButton (CustomImageCache::getImage ("ButtonRedo.png")),
      saveButton (CustomImageCache::getImage ("ButtonSaveHeader.png")),
      settingsButton (CustomImageCache::getImage ("ButtonSpectrumSettings.png")),
      routing (owner),
      analyserSettings (owner, "SpectrumSettings"),
      settingsPopup (owner, parentEditor, "Plugin Settings Component")
{
    addAndMakeVisible (profileDisplay);
    addButton (settingsButton, "Settings", [this] { showPluginSettingsPopup(); });
    addButton (saveButton, "Save", [this] { showSaveMenu(); });
    addButton (undoButton, "Undo", [this] { plugin.undoRedoHandler.undo(); });
    addButton (redoButton, "Redo", [this] { plugin.undoRedoHandler.redo(); });
    routing.addTo (*this);

    undoButton.setMomentary (true);
    redoButton.setMomentary (true);
    saveButton.setClickingTogglesState (false);

    setDesignSize (designWidth, designHeight);
}

// The title names the button for accessibility clients, since its face is only an image. The
// action may capture the header, because the buttons are its members and go with it.
void HeaderComponent::addButton (FilmStripToggleButton& button, const juce::String& title, std::function<void()> action)
{
    button.setTitle (title);
    button.setTransform (juce::AffineTransform::scale (buttonScale));
    button.onClick = std::move (action);
    addAndMakeVisible (button);
}

void HeaderComponent::refreshView()
{
    // Follows the popup however it was closed. A notification would count as a click and open the
    // popup again.
    settingsButton.setToggleState (settingsPopup.isVisible(), juce::dontSendNotification);
    setEnabledWithAlpha (undoButton, plugin.undoRedoHandler.canUndo(), disabledAlpha);
    setEnabledWithAlpha (redoButton, plugin.undoRedoHandler.canRedo(), disabledAlpha);
    routing.refresh();
}

void HeaderComponent::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBoundsXY (profileDisplay, 0, 0);
    helper.setScaledBounds (undoButton, undoX, buttonsY);
    helper.setScaledBounds (redoButton, redoX, buttonsY);
    helper.setScaledBounds (saveButton, saveX, buttonsY);
    helper.setScaledBounds (settingsButton, settingsX, buttonsY);
    routing.layout (helper, { routingX, buttonsY }, buttonScale);

    // This gives the popup its scaled size. The position is replaced at once, because the popup is
    // centred in the editor and not in this bar.
    helper.setScaledBounds (settingsPopup, 0, 0);
    settingsPopup.setCentrePosition (editor.getLocalBounds().getCentre());
}

void HeaderComponent::showPluginSettingsPopup()
{
    editor.setAssistantVisible (false);

    // On later openings the popup is already a child of the editor, and this call only makes it
    // visible again.
    editor.addAndMakeVisible (settingsPopup);
    settingsPopup.toFront (false);
    settingsPopup.addDropShadow();
    settingsPopup.setCentrePosition (editor.getLocalBounds().getCentre());

    // The end of the modal state does not hide a component by itself, so the callback does it. It
    // may run after the header is gone, and the SafePointer is null by then.
    const auto hidePopup = [header = SafePointer (this)] (int)
    {
        if (header != nullptr)
            header->settingsPopup.setVisible (false);
    };

    // The modal manager takes over the callback object. It must not delete the popup as well,
    // which is a member, so that option keeps its default of false.
    settingsPopup.enterModalState (true, juce::ModalCallbackFunction::create (hidePopup));
}

void HeaderComponent::showSaveMenu()
{
    const auto type = getCurrentProgramType (plugin);
    const auto& program = plugin.currentProgram;

    juce::PopupMenu menu;
    // Save stays grey unless the manager of this type knows the program and the program has
    // changes.
    menu.addItem (saveItem, "Save",
                  plugin.bankStore->getManager (type).isManagedProgram (program) && program.isModified());
    menu.addItem (saveAsNewItem, "Save As New " + getTypeWord (type));
    menu.addItem (createFolderItem, "Create " + getTypeWord (type) + " Folder");

    // This returns at once, and the result arrives later, possibly after the header has been
    // deleted.
    menu.showMenuAsync ({},
                        [header = SafePointer (this), type] (int result)
                        {
                            if (header != nullptr)
                                header->handleSaveMenuResult (result, type);
                        });
}

// Only a plain save asks first, because it overwrites. The other two choices open a dialog in the
// presets panel.
void HeaderComponent::handleSaveMenuResult (int result, ProgramType type)
{
    if (result == createFolderItem)
        editor.showPresetsPanel (type).showCreateFolderDialog();
    else if (result == saveAsNewItem)
        saveAsNew (type);
    else if (result == saveItem)
        askToReplace (type);
}

void HeaderComponent::askToReplace (ProgramType type)
{
    // An alert goes with the editor, and so never answers to a header that is gone.
    const auto onAnswer = [this, type] (int answer)
    {
        if (answer == replaceAnswer)
            editor.getPresetsPanel (type).saveCurrentPreset();
        else if (answer == saveAsNewAnswer)
            saveAsNew (type);
    };

    AlertManager::showThreeButtons ("Save", "Would you like to replace your currently saved preset?", "Save",
                                    "Save As New Preset", "Cancel", &editor, onAnswer);
}

// Reached from the menu and from the second button of the alert. The dialog starts with the bank
// of the current program and a name such as "New Trace".
void HeaderComponent::saveAsNew (ProgramType type)
{
    auto& panel = editor.showPresetsPanel (type);
    panel.showAddPresetDialog (type, plugin.currentProgram.getBank(), "New " + getTypeWord (type));
}
