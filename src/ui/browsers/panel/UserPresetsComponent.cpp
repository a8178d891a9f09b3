/*
 * Joins a tree of folders, a row of icon buttons, menus and dialogs to the processor's current
 * program. Commands act on the library or the processor, and the tree follows through action
 * messages: a changed library rebuilds it, while a change of program only moves its highlight.
 * Saving and reverting work on a copy of the current program and replace the running one only by
 * loading a program into the processor.
 */
#include "ui/browsers/panel/UserPresetsComponent.h"

#include "korvex/product/keys/PresetBrowserUtils.h"
#include "ui/browsers/BrowserStyle.h"
#include "ui/browsers/panel/PresetMenu.h"

namespace
{
constexpr int initialWidth = 196, initialHeight = 396;
constexpr int folderHeight = 51, scrollBarThickness = 10, treeMargin = 16;
constexpr float lastButtonCentreX = 1356.0f;

// Proportions of the design width, and of the design height.
constexpr float buttonSize = 0.015f, buttonSpacing = 0.02f;
constexpr float buttonTop = 0.04f, treeTop = 0.07f;

constexpr auto profileLoadedMessage = "Performed loadProfile";

std::optional<Halden::Program>& getSettingsClipboard()
{
    // Built on the first call and empty until the first copySettings, which is what
    // canPasteSettings tests.
    static std::optional<Halden::Program> clipboard;
    return clipboard;
}
} // namespace

UserPresetsComponent::UserPresetsComponent (const BrowserContext& browserContext, std::vector<ProgramType> programTypes)
    : context (browserContext),
      library (context),
      types (std::move (programTypes)),
      tree ({ library, types, *this, *this }),
      dialogs (*this, *this, context, types)
{
    const auto showCurrentPresetMenu = [this]
    {
        // Read at the click, so the menu is for whatever program runs then.
        const auto& program = context.processor.currentProgram;
        showPopupMenuForItem ({ getCurrentType(), program.getBank(), program.getName() },
                              MenuOrigin::currentPresetButton);
    };

    addAndMakeVisible (tree);
    addIconButton ("Create a new folder", "PresetsIconAddFolder.svg", [this] { showCreateFolderDialog(); });
    addIconButton ("Save as new preset in current folder", "PresetsIconAddFile.svg",
                   [this] { showAddPresetDialog (getCurrentType(), selectedFolder, {}); });
    saveButton = &addIconButton ("Save current preset", "PresetsIconSave.svg", [this] { saveCurrentPreset(); });
    addIconButton ("View current preset info / options", "PresetsIconFile.svg", showCurrentPresetMenu);
    setDesignSize (initialWidth, initialHeight);

    tree.rebuildTree (getFolderOfCurrentProgram());
    tree.addActionListener (this);
    context.processor.addActionListener (this);

    // A folder spans the types, so a change reported by any of their managers has to reach the
    // tree.
    for (const auto type : types)
        library.getManager (type).addActionListener (this);
}

UserPresetsComponent::~UserPresetsComponent()
{
    for (const auto type : types)
        library.getManager (type).removeActionListener (this);

    // The processor is not owned by the panel and would otherwise keep calling it after its
    // destruction.
    context.processor.removeActionListener (this);
    tree.removeActionListener (this);
}

juce::Button& UserPresetsComponent::addIconButton (const juce::String& name, const std::string& icon,
                                                   std::function<void()> action)
{
    // Each button has its own allocation, so the returned reference, kept in saveButton, still
    // holds when the vector grows.
    auto& button =
        *buttons.emplace_back (std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted));
    BrowserStyle::setIcon (button, BrowserStyle::getIcon (icon, juce::Colours::white));
    button.setTooltip (name);
    button.onClick = std::move (action);
    addAndMakeVisible (button);
    return button;
}

void UserPresetsComponent::resized()
{
    const auto width = (float) getDesignWidth(), height = (float) getDesignHeight();
    const auto size = (int) (width * buttonSize), top = (int) (height * treeTop);
    // Counts back from the fixed centre of the last button. At a design width of 1400 a button is
    // 21 wide and the step is 28, so four buttons start at 1356 - 10.5 - 84 = 1261.5 and the last
    // one at 1345.5.
    auto x = lastButtonCentreX - width * buttonSize / 2 - width * buttonSpacing * ((float) buttons.size() - 1);

    for (const auto& button : buttons)
    {
        setScaledChildBounds (*button, (int) x, (int) (height * buttonTop), size, size);
        x += width * buttonSpacing;
    }

    tree.setItemHeight (scaled (folderHeight));
    tree.getViewport()->setScrollBarThickness (scaled (scrollBarThickness));
    setScaledChildBounds (tree, treeMargin, top, getDesignWidth() - 2 * treeMargin, getDesignHeight() - top);
}

void UserPresetsComponent::visibilityChanged()
{
    if (isVisible())
        sendActionMessage (PresetTreeMessages::becameVisible);
}

void UserPresetsComponent::mouseDown (const juce::MouseEvent& event)
{
    // Only the panel's bare surface counts here; the tree reports its own background through a
    // message.
    if (event.eventComponent == this && event.mods.isPopupMenu())
        showBackgroundMenu();
}

void UserPresetsComponent::actionListenerCallback (const juce::String& message)
{
    if (message == UserPresetsTreeView::backgroundClickedMessage)
    {
        showBackgroundMenu();
    }
    else if (message.startsWith (PresetBrowserUtils::presetsTreeUpdatedMessage))
    {
        // The folder follows the first " | " of the message; without that separator the result is
        // empty.
        const auto changedFolder = message.fromFirstOccurrenceOf (" | ", false, false).toStdString();
        // The current program's folder takes precedence over the one that changed.
        tree.rebuildTree (holdsCurrentProgram() ? getFolderOfCurrentProgram() : changedFolder);
    }
    else if (message == Halden::juce_ext::AudioApplication::programNamesChangedMessage
             || message == profileLoadedMessage)
    {
        tree.highlightFolder (getFolderOfCurrentProgram());
    }
}

bool UserPresetsComponent::holdsCurrentProgram() const
{
    // Only the first type's manager is asked, which is also the one that saveCurrentPreset writes
    // to.
    return library.getManager (getCurrentType()).isManagedProgram (context.processor.currentProgram);
}

std::string UserPresetsComponent::getFolderOfCurrentProgram() const
{
    return holdsCurrentProgram() ? context.processor.currentProgram.getBank() : std::string();
}

void UserPresetsComponent::showPopupMenuForItem (const BrowserItem& item, MenuOrigin origin)
{
    PresetMenu (*this, item, origin).show();
}

void UserPresetsComponent::treeItemClicked (const BrowserItem& item, const juce::MouseEvent& event, bool onOptionsMark)
{
    if (onOptionsMark || event.mods.isPopupMenu())
        showPopupMenuForItem (item, MenuOrigin::tree);
}

void UserPresetsComponent::treeItemDoubleClicked (const BrowserItem& item)
{
    // Folder items have no name and nothing to load.
    if (item.name.empty())
        return;

    library.load (item);
    openFullBrowser (*item.type);
}

void UserPresetsComponent::treeItemSelectionChanged (const BrowserItem& item, bool isSelected)
{
    // A selected preset sets its folder too, so that the save dialog suggests a place beside it.
    selectedFolder = isSelected ? item.folder : std::string();

    if (isSelected && ! item.name.empty())
        sendActionMessage (PresetTreeMessages::makeSelectionChanged (item));
}

void UserPresetsComponent::openFullBrowser (ProgramType type)
{
    if (type == ProgramType::userPreset)
        context.host.showUserPresetBrowser (true, true);
    else
        context.host.showTraceBrowser (true, TraceTypeMode::all, false, true);

    context.host.setPresetTabsVisible (false);
}

void UserPresetsComponent::saveCurrentPreset()
{
    // Without a stored preset to overwrite, the user is asked for a name in the selected folder.
    if (! holdsCurrentProgram())
        return showAddPresetDialog (getCurrentType(), selectedFolder, {});

    auto& manager = library.getManager (getCurrentType());
    // A copy, so the running program is untouched if saving fails.
    auto program = context.processor.currentProgram;
    const auto bank = program.getBank(), name = program.getName();

    // A heart that was given since the preset was loaded is on the stored copy only.
    program.setFavourite (manager.findProgram (bank, name)->isFavourite());

    // The stored program is fetched again for loading, since the earlier lookup predates the save.
    if (dialogs.showResultMessage (manager.saveProgram (program, bank, name, ProgramBankManager::updateExisting)))
        context.processor.loadProgram (*manager.findProgram (bank, name));
}

void UserPresetsComponent::revertCurrentPreset()
{
    auto program = context.processor.currentProgram;

    // A held program goes back to its stored copy; any other has nothing to return to and gets the
    // defaults.
    if (holdsCurrentProgram())
        program = *library.findProgram ({ getCurrentType(), program.getBank(), program.getName() });
    else
        program.resetToDefaults (true);

    context.processor.loadProgram (program);
}

void UserPresetsComponent::movePreset (const BrowserItem& item, const std::string& targetFolder)
{
    dialogs.showResultMessage (library.getManager (*item.type).moveProgram (item.folder, item.name, targetFolder));
}

void UserPresetsComponent::copySettings()
{
    // A full copy the first time; afterwards the values only, so the clipboard keeps its own name and folder.
    if (auto& clipboard = getSettingsClipboard())
        clipboard->copyValuesFrom (context.processor.currentProgram);
    else
        clipboard = context.processor.currentProgram;
}

void UserPresetsComponent::pasteSettings()
{
    // The menu entry is disabled for an empty clipboard, but this method is public, and reading an
    // empty optional is undefined.
    if (canPasteSettings())
        context.processor.loadProgramValues (*getSettingsClipboard());
}

bool UserPresetsComponent::canPasteSettings()
{
    return getSettingsClipboard().has_value();
}
