#pragma once

#include "korvex/tracing/TraceMode.h"
#include "ui/widgets/buttons/CloseButtonX.h"
#include "ui/widgets/view/AudioApplicationEditor.h"

#include <array>

class KorvexProfilerAudioProcessor;
class SaveTraceDialog;
class TracerScreen;
class TracingManager;

/** The editor's page for capturing a device: four screens, chosen by polling the tracing manager and the session.

    It keeps no state of the capture itself, so the editor may be closed and opened at any step. While a trace runs it
    is modal. The editor shows it while the session's "ShowTracerView" is true, and ticks it.
*/
class TracerComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    /** Alerts open in the editor. */
    TracerComponent (juce::Component& pluginEditor, KorvexProfilerAudioProcessor& owner, const juce::String& name);
    ~TracerComponent() override;

    /** Cancels a running trace, closes the view and calls the continuation, which may be empty. When a finished trace
        would be lost the user is asked first, and after a "No" nothing happens.
    */
    void requestExit (std::function<void()> continuation = {});

    // For the screens.
    void selectMode (TraceMode mode);
    void showWelcomeScreen();
    void startTracing (const juce::String& importedFile, bool stereo, bool useGpu);
    void initiateSave();
    void closeView();

    void paint (juce::Graphics&) override;
    void refreshView() override;
    void tickView() override;
    void layoutComponents() override;

    juce::Component& editor;
    KorvexProfilerAudioProcessor& plugin;
    TracingManager& manager;

private:
    enum ScreenIndex : std::size_t
    {
        welcomeScreen,
        setupScreen,
        tracingScreen,
        saveScreen,
        numScreens
    };

    enum class Update
    {
        initial,
        periodic
    };

    void updateState (Update update);
    void showScreen (ScreenIndex shown);
    void reportFailure();
    void leaveModalState();
    bool isInRefineMode() const;

    std::array<std::unique_ptr<TracerScreen>, numScreens> screens;
    std::unique_ptr<SaveTraceDialog> saveWindow;
    CloseButtonX closeButton { "Exit Tracing" };
};
