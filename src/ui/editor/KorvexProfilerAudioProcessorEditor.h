#pragma once

#include "korvex/processor/KorvexUserInterface.h"
#include "ui/analyser/AudioAnalyzerComponent.h"
#include "ui/capture/TracerComponent.h"
#include "ui/editor/StoredProgramLoader.h"
#include "ui/editor/chain/ModulesComponent.h"
#include "ui/editor/header/HeaderComponent.h"
#include "ui/editor/views/ExchangeViews.h"
#include "ui/editor/views/LibraryViews.h"
#include "ui/panels/TraceBrowserHost.h"
#include "ui/settings/SoftwareUpdateViewComponent.h"
#include "ui/widgets/view/EditorRoot.h"

/** The plug-in's window. It owns every view, scales them with its width, passes its timer's ticks on to those that
    show, and is the switchboard that shows and hides its big views for every other view. Its size is kept in the
    host session. Message thread only. */
class KorvexProfilerAudioProcessorEditor final : public Halden::juce_ext::AudioApplicationEditor,
                                                 public juce::DragAndDropContainer,
                                                 public EditorRoot,
                                                 public KorvexEditorInterface,
                                                 public TraceBrowserHost,
                                                 public BrowserHost,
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
    void hostStateUnreadable() override;
    void databaseUnavailable() override;
    void showSavedProgram (ProgramBankManager&, const std::string& bank, const std::string& name) override;
    void browseStoredTraces (const TraceBrowserHost::Request&) override;

    // The browsers: showing one hides the other three.
    void setPackBrowserVisible (bool show) { setBrowserVisible (library.packBrowser, show); }
    void togglePackBrowser() override { setPackBrowserVisible (! library.packBrowser.isVisible()); }
    void closePackBrowser() override { setPackBrowserVisible (false); }
    void showPackContents (const std::string& packName) override;
    void showPackBrowser (std::optional<std::string> searchText) override;
    void showTraceBrowser (bool show, TraceTypeMode, bool secondCompressor, bool clearSearch) override;
    void toggleTraceBrowser() override;
    void showUserPresetBrowser (bool show, bool clearSearch) override;

    /** Showing it always clears its search. */
    void showFavouritesBrowser (bool show);
    void toggleFavouritesBrowser() { showFavouritesBrowser (! library.favouritesBrowser.isVisible()); }
    bool isFavouritesBrowserVisible() const { return library.favouritesBrowser.isVisible(); }

    // The preset tabs, apart from the browsers.
    void togglePresetTabs (int tabIndex) override;
    void setPresetTabsVisible (bool show) override { library.presetTabs.setVisible (show); }
    void togglePresetTabsVisible() { setPresetTabsVisible (! isPresetTabsVisible()); }
    bool isPresetTabsVisible() const { return library.presetTabs.isVisible(); }

    /** The second also shows the tabs at that panel. */
    UserPresetsComponent& getPresetsPanel (ProgramType type) override { return library.presetTabs.getPanel (type); }
    UserPresetsComponent& showPresetsPanel (ProgramType);

    /** Page::none closes the window, and so does asking again for the open page while the landing view shows. */
    void showLumenView (ExchangeViews::Page);
    ExchangeViews::Page getLumenViewPage() const { return lumenViewPage; }

    void setAssistantVisible (bool shouldBeVisible) { exchange.assistant.setVisible (shouldBeVisible); }
    void toggleAssistant() { setAssistantVisible (! isAssistantVisible()); }
    bool isAssistantVisible() const { return exchange.assistant.isVisible(); }

    void loadPreset (ProgramType, const std::string& bank, const std::string& name, bool intoSecondCompressor) override;

    PackBrowserComponent& getPackBrowser() override { return library.packBrowser; }
    TraceBrowserComponent& getTraceBrowser() override { return library.traceBrowser; }
    UserPresetBrowserComponent& getUserPresetBrowser() override { return library.userPresetBrowser; }
    PresetTabsComponent& getPresetTabs() { return library.presetTabs; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void refreshView() override;
    void tickView() override;
    void layoutComponents() override;

private:
    LibraryViews library;
    ExchangeViews exchange;
    ExchangeViews::Page lumenViewPage = ExchangeViews::Page::none;

    void addViews();
    void connectViews();
    void restoreBrowsers();
    void restoreSize();
    void setBrowserVisible (TableBrowser&, bool show);
    void showPresetTabs (int tabIndex);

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
