/*
 * Turns the state of the tracing manager and the session into one visible screen. While the view
 * is visible, refreshView runs updateState, which puts refining before a running trace and that
 * before a failure text, and otherwise leaves the screen that the user has reached. The screens
 * call back into this class to choose a mode, start a trace or save it. Exiting, saving and
 * failing all end in closeView, which clears the session flags and returns to the welcome screen.
 */
#include "ui/capture/TracerComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/capture/dialogs/SaveTraceDialog.h"
#include "ui/capture/screens/TracerComponentSaveScreen.h"
#include "ui/capture/screens/TracerComponentSetupScreen.h"
#include "ui/capture/screens/TracerComponentTracingScreen.h"
#include "ui/capture/screens/TracerComponentWelcomeScreen.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr int closeButtonSize = 23;
constexpr juce::Point<int> closeButtonCentre { 1129, 25 };
} // namespace

TracerComponent::TracerComponent (juce::Component& pluginEditor, KorvexProfilerAudioProcessor& owner,
                                  const juce::String& name)
    : AudioApplicationEditor (owner, name),
      editor (pluginEditor),
      plugin (owner),
      manager (owner.tracingManager)
{
    // The order must be that of ScreenIndex, because showScreen compares positions in this array.
    screens = { std::make_unique<TracerComponentWelcomeScreen> (*this),
                std::make_unique<TracerComponentSetupScreen> (*this),
                std::make_unique<TracerComponentTracingScreen> (*this),
                std::make_unique<TracerComponentSaveScreen> (*this) };

    refreshDivisor = TracerStyle::ticksPerRefresh;
    setOpaque (true);

    for (const auto& screen : screens)
        addChildComponent (*screen);

    closeButton.setSize (closeButtonSize, closeButtonSize);
    closeButton.onClick = [this] { requestExit(); };
    addAndMakeVisible (closeButton);

    // This only picks a screen: an initial update neither enters the modal state nor reports a
    // failure.
    updateState (Update::initial);
    setDesignSize (TracerStyle::pageWidth, TracerStyle::pageHeight);
}

TracerComponent::~TracerComponent() = default;

void TracerComponent::requestExit (std::function<void()> continuation)
{
    // A running trace is dropped without a question; only a finished one that is being refined is
    // asked about.
    manager.cancelTrace();
    leaveModalState();

    if (! isInRefineMode())
    {
        closeView();
        juce::NullCheckedInvocation::invoke (continuation);
        return;
    }

    const auto onAnswer = [view = SafePointer (this), continuation] (int confirmed)
    {
        // The answer may come after the view is gone. A 0 is the "No" and leaves the view and the
        // program as they were.
        if (view == nullptr || confirmed == 0)
            return;

        view->closeView();
        view->plugin.loadDefaultProgram();
        juce::NullCheckedInvocation::invoke (continuation);
    };

    AlertManager::showOkCancel (juce::MessageBoxIconType::NoIcon, "Warning",
                                "Your current Trace will be lost. Do you wish to continue?", "Yes", "No", &editor,
                                onAnswer);
}

void TracerComponent::selectMode (TraceMode mode)
{
    manager.traceMode = mode;
    showScreen (setupScreen);
}

void TracerComponent::showWelcomeScreen()
{
    showScreen (welcomeScreen);
}

void TracerComponent::startTracing (const juce::String& importedFile, bool stereo, bool useGpu)
{
    manager.importedFilePath = importedFile;
    manager.startTrace (stereo, useGpu);
    updateState (Update::periodic);
}

void TracerComponent::initiateSave()
{
    // The program knows its mode even in a session that was saved while the trace was being refined.
    const auto mode = findTraceMode (plugin.currentProgram).value_or (manager.traceMode);

    saveWindow = std::make_unique<SaveTraceDialog> (editor, plugin, *plugin.bankStore, mode);
    saveWindow->onSaved = [this] { closeView(); };
    saveWindow->onCancelled = [this] { saveWindow.reset(); };
    saveWindow->showSaveWindow();
}

void TracerComponent::closeView()
{
    // After a successful save this destroys the dialog that is calling, so handleSaveResult must
    // not touch its members afterwards.
    saveWindow.reset();
    setVisible (false);
    plugin.setSessionMetadataChecked (SessionKeys::tracerInRefineMode, false);
    plugin.setSessionMetadataChecked (SessionKeys::showTracerView, false);
    showScreen (welcomeScreen);
}

void TracerComponent::paint (juce::Graphics& g)
{
    g.fillAll (TracerStyle::backgroundColour);
}

void TracerComponent::refreshView()
{
    if (isVisible())
        updateState (Update::periodic);
}

void TracerComponent::tickView()
{
    for (const auto& screen : screens)
        tickChild (*screen);
}

void TracerComponent::layoutComponents()
{
    getResizeHelper().setScaledBounds (closeButton, closeButtonCentre.x, closeButtonCentre.y);

    for (const auto& screen : screens)
        getResizeHelper().setScaledBoundsXY (*screen, 0, 0);
}

void TracerComponent::updateState (Update update)
{
    if (isInRefineMode())
    {
        leaveModalState();
        showScreen (saveScreen);
    }
    else if (manager.isTracing())
    {
        // The modal state waits for a periodic update with the view on screen and is entered once.
        // The false makes the test count this view even when another modal component lies above
        // it.
        if (update == Update::periodic && isShowing() && ! isCurrentlyModal (false))
            enterModalState (true);

        showScreen (tracingScreen);
    }
    else if (manager.result && manager.result->isNotEmpty())
    {
        leaveModalState();
        showScreen (tracingScreen);

        // While the view is hidden the text stays in the manager, and a refresh after it is shown
        // can still report it.
        if (update == Update::periodic && isVisible())
            reportFailure();
    }
    else if (update == Update::initial)
    {
        // A periodic update must not come here, or it would throw the user back from the setup
        // screen.
        showScreen (welcomeScreen);
    }
}

void TracerComponent::showScreen (ScreenIndex shown)
{
    for (std::size_t index = 0; index < screens.size(); ++index)
        screens[index]->setVisible (index == shown);
}

void TracerComponent::reportFailure()
{
    // Takes the text out of the manager, so that the next refresh does not report the same failure
    // again.
    const auto message = *std::exchange (manager.result, std::nullopt);
    closeView();
    AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Tracing Failed", message, "OK", &editor);
}

void TracerComponent::leaveModalState()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
}

bool TracerComponent::isInRefineMode() const
{
    return Halden::json::asBool (plugin.getSessionMetadata (SessionKeys::tracerInRefineMode));
}
