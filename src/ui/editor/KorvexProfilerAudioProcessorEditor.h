#pragma once

#include "korvex/processor/KorvexUserInterface.h"
#include "ui/analyser/AudioAnalyzerComponent.h"
#include "ui/capture/TracerComponent.h"
#include "ui/editor/chain/ModulesComponent.h"
#include "ui/editor/header/HeaderComponent.h"
#include "ui/editor/views/ExchangeViews.h"
#include "ui/editor/views/LibraryViews.h"
#include "ui/panels/TraceBrowserHost.h"
#include "ui/settings/SoftwareUpdateViewComponent.h"
#include "ui/widgets/view/EditorRoot.h"

/** The plug-in's window. It owns every view, scales them with its width, passes its timer's ticks on to those that
    show, and carries what one view asks of another. Its size is kept in the host session. Message thread only. */
class KorvexProfilerAudioProcessorEditor final : public Halden::juce_ext::AudioApplicationEditor,
                                                 public juce::DragAndDropContainer,
                                                 public EditorRoot,
                                                 public KorvexEditorInterface,
                                                 public TraceBrowserHost,
                                                 private juce::AsyncUpdater,
                                                 private juce::ActionListener
{
public:
    explicit KorvexProfilerAudioProcessorEditor (KorvexProfilerAudioProcessor&);
    ~KorvexProfilerAudioProcessorEditor() override;

    /** Leaves the capture first, which may ask the user. */
    void loadPreset (const StoredProgramRequest&);

    /** These go through the host session, which the capture view follows on the next tick. */
    bool isCaptureViewShown() const;
    void setCaptureViewShown (bool shouldBeShown);

    bool isSoftwareUpdateViewShown() const { return softwareUpdateView.isVisible(); }
    void showSoftwareUpdateView();

    void audioSettingsChanged (float sampleRate, int blockSize) override;
    void sampleRateChanged (float sampleRate) override { analyser.sampleRateChanged (sampleRate); }
    void blockSizeChanged (int blockSize) override { analyser.blockSizeChanged (blockSize); }
    void profileLoaded() override { triggerAsyncUpdate(); }
    void showSavedProgram (ProgramBankManager&, const std::string& bank, const std::string& name) override;
    void browseStoredTraces (const TraceBrowserHost::Request&) override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void refreshView() override;
    void tickView() override;
    void layoutComponents() override;

    LibraryViews library;
    ExchangeViews exchange;

private:
    void addViews();
    void connectViews();
    void restoreSize();

    void actionListenerCallback (const juce::String& message) override;
    void handleAsyncUpdate() override { modulesView.refreshChain (true); }

    KorvexProfilerAudioProcessor& plugin;
    AudioAnalyzerComponent analyser; // outlives the header, whose settings popup it listens to
    TracerComponent captureView;
    SoftwareUpdateViewComponent softwareUpdateView;

    // These two look at the views above as soon as they are built.
    ModulesComponent modulesView;
    HeaderComponent header;

    juce::TooltipWindow tooltipWindow;
    juce::ComponentBoundsConstrainer sizeLimits;
    juce::ResizableCornerComponent resizeCorner { this, &sizeLimits };
};
