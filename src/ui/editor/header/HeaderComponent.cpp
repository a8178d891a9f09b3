#include "ui/editor/header/HeaderComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr int designWidth = 1402;
constexpr int designHeight = 60;

// Centres.
constexpr int buttonsY = 31;
constexpr int undoX = 1229;
constexpr int redoX = 1261;
constexpr int saveX = 1293;
constexpr int settingsX = 1325;
constexpr int routingX = 1365;

constexpr float buttonScale = 0.47f;
constexpr float disabledAlpha = 0.6f;

void setAvailable (juce::Button& button, bool isAvailable)
{
    button.setEnabled (isAvailable);
    button.setAlpha (isAvailable ? 1.0f : disabledAlpha);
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
      routing (owner)
{
    addAndMakeVisible (profileDisplay);
    addButton (undoButton, "Undo", [this] { plugin.undoRedoHandler.undo(); });
    addButton (redoButton, "Redo", [this] { plugin.undoRedoHandler.redo(); });
    routing.addTo (*this);

    undoButton.setMomentary (true);
    redoButton.setMomentary (true);
    saveButton.setClickingTogglesState (false);

    setDesignSize (designWidth, designHeight);
}

void HeaderComponent::addButton (FilmStripToggleButton& button, const juce::String& title, std::function<void()> action)
{
    button.setTitle (title);
    button.setTransform (juce::AffineTransform::scale (buttonScale));
    button.onClick = std::move (action);
    addAndMakeVisible (button);
}

void HeaderComponent::refreshView()
{
    setAvailable (undoButton, plugin.undoRedoHandler.canUndo());
    setAvailable (redoButton, plugin.undoRedoHandler.canRedo());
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
}
