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

    // The views that the sidebar and the header open and close, through these alone.
    void showLumenView (ExchangeViews::Page page) { exchange.showLumenView (page); }
    ExchangeViews::Page getLumenViewPage() const { return exchange.getPage(); }
    void setAssistantVisible (bool shouldBeVisible) { exchange.setAssistantVisible (shouldBeVisible); }
    void toggleAssistant() { exchange.toggleAssistant(); }
    bool isAssistantVisible() const { return exchange.isAssistantVisible(); }
    void showFavouritesBrowser (bool show) { library.showFavouritesBrowser (show); }
    void toggleFavouritesBrowser() { library.toggleFavouritesBrowser(); }
    bool isFavouritesBrowserVisible() const { return library.isFavouritesBrowserVisible(); }
    void closePackBrowser() { library.closePackBrowser(); }
    void setPresetTabsVisible (bool show) { library.setPresetTabsVisible (show); }
    void togglePresetTabsVisible() { library.togglePresetTabsVisible(); }
    bool isPresetTabsVisible() const { return library.isPresetTabsVisible(); }

    /** What the browsers and the preset tabs ask of the editor. */
    BrowserHost& getBrowserHost() { return library; }

    /** The panel that holds programs of this type. The second also shows the tabs at that panel. */
    UserPresetsComponent& getPresetsPanel (ProgramType type) { return library.getPresetsPanel (type); }
    UserPresetsComponent& showPresetsPanel (ProgramType type) { return library.showPresetsPanel (type); }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void refreshView() override;
    void tickView() override;
    void layoutComponents() override;

private:
    LibraryViews library;
    ExchangeViews exchange;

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
