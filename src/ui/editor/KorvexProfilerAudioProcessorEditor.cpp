/*
 * Assembles the plug-in's window and decides which of its views can be seen. The constructor
 * stacks the views, connects them and restores browsers and size from the session before it
 * listens for messages; the destructor takes the links apart again. Browsers replace one another
 * through setBrowserVisible, while the preset tabs, the exchange window and the capture view have
 * switches of their own. The capture view's flag and the window's scale live in the session
 * metadata, which the periodic tickView and refreshView keep in step with the screen.
 */
#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"

#include "halden/core/timing/Stopwatch.h"
#include "halden/juce_ext/Conversions.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/editor/EditorGeometry.h"
#include "ui/editor/SessionValues.h"
#include "ui/look/images/CustomImageCache.h"
#include "ui/look/styles/DialogComponentsLookAndFeel.h"
#include "ui/widgets/dialogs/AlertManager.h"

namespace
{
constexpr juce::Point headerOrigin (198, 0);
constexpr int resizeCornerSize = 16;
constexpr int tooltipDelayMs = 700;

/** Rounded, so that every width comes back from the scale that it was stored as. */
juce::Rectangle<int> getSizeAtScale (double scale)
{
    // The default scale of 0.75 gives 1200 by 714 pixels.
    return { juce::roundToInt (EditorGeometry::width * scale), juce::roundToInt (EditorGeometry::height * scale) };
}
} // namespace

KorvexProfilerAudioProcessorEditor::KorvexProfilerAudioProcessorEditor (KorvexProfilerAudioProcessor& owner)
    : AudioApplicationEditor (owner, {}),
      library (owner, *this, [this] { showLumenView (ExchangeViews::Page::none); }),
      exchange (owner, *this, library, [this] { showLumenView (ExchangeViews::Page::none); }),
      plugin (owner),
      analyser (owner, "PresetInfo"),
      captureView (*this, owner, "TracerComponent"),
      modulesView (owner, *this, "Modules"),
      header (owner, *this, "Header"),
      tooltipWindow (this, tooltipDelayMs)
{
    const Halden::Stopwatch stopwatch;

    refreshDivisor = 4;
    // Spares JUCE from drawing what lies behind the editor, and holds as long as paint fills the
    // whole area.
    setOpaque (true);

    addViews();
    connectViews();
    restoreBrowsers();

    setDesignSize (EditorGeometry::width, EditorGeometry::height);
    restoreSize();

    // Registered last, when the views that a message can lead to are in place.
    plugin.addActionListener (this);
    plugin.lumenManager.addActionListener (this);
    stopwatch.print ("KorvexProfilerAudioProcessorEditor(constructor)");
}

KorvexProfilerAudioProcessorEditor::~KorvexProfilerAudioProcessorEditor()
{
    // A menu that is still open could otherwise call back into views that are about to go.
    juce::PopupMenu::dismissAllActiveMenus();

    // The processor outlives its editor, so a listener left registered there would be a dangling
    // pointer.
    plugin.lumenManager.removeActionListener (this);
    plugin.removeActionListener (this);
    analyser.removeMouseListener (this);
    // Both ends of this link are parts of the editor, so it is undone here while both still exist.
    header.getProfileDisplay().removeActionListener (&library.packBrowser);
    plugin.setEditorOpen (false);
}

void KorvexProfilerAudioProcessorEditor::addViews()
{
    softwareUpdateView.setLookAndFeel (DialogComponentsLookAndFeel::getSharedInstance());
    // Keeps this view above the ones added after it.
    softwareUpdateView.setAlwaysOnTop (true);
    addChildComponent (softwareUpdateView);

    // From back to front.
    addAndMakeVisible (modulesView);
    addAndMakeVisible (analyser);

    for (auto* browser : library.getBrowsers())
        addChildComponent (browser);

    // A hidden child takes its place in the stack as well, so showing it later needs no
    // reordering.
    addChildComponent (exchange.overlay);
    addChildComponent (exchange.assistant);
    addChildComponent (captureView);
    addChildComponent (library.presetTabs);
    addChildComponent (exchange.window);
    addAndMakeVisible (header);
    addAndMakeVisible (exchange.globalSearch);
    // Added after the other views so that none of those reaching into the corner takes its mouse
    // events.
    addAndMakeVisible (resizeCorner);
}

void KorvexProfilerAudioProcessorEditor::connectViews()
{
    // Its mouse events reach the editor too, which lets the clicks pass and hands the wheel on to what holds it.
    analyser.addMouseListener (this, true);
    analyser.listenToSettings (header.getSettingsPopup());

    // The packs give the product's pictures from the views' own cache, which outlives every editor.
    plugin.profilesManager->setPictureSource ([] (const std::string& name)
                                              { return CustomImageCache::getImage (name)->getImage(); });

    auto& profileDisplay = header.getProfileDisplay();
    profileDisplay.addActionListener (&library.packBrowser);

    // The contents are set before the toggle, so a browser that opens shows the clicked pack at
    // once. The exchange window is closed because it lies in front of the browsers.
    profileDisplay.onPackClicked = [this] (const std::string& packName)
    {
        library.packBrowser.showPackContents (packName);
        togglePackBrowser();
        showLumenView (ExchangeViews::Page::none);
    };

    // The exchange window covers the same area as the preset tabs and lies in front of them, so it
    // has to close before the user's traces can be seen.
    exchange.window.openMyLibrary = [this]
    {
        showLumenView (ExchangeViews::Page::none);
        showPresetsPanel (ProgramType::userTrace);
    };
}

void KorvexProfilerAudioProcessorEditor::restoreBrowsers()
{
    using namespace Halden::json;
    auto& packBrowser = library.packBrowser;

    if (asInt (plugin.getSessionMetadata (SessionKeys::packBrowserBrowserMode))
        == (int) PackBrowserComponent::BrowserMode::SinglePack)
        packBrowser.showPackContents (asString (plugin.getSessionMetadata (SessionKeys::packBrowserActivePack)));
    else
        packBrowser.setAllPacksMode(); // which resets the search once, keeping the text that the session restored

    const int storedMode = asInt (plugin.getSessionMetadata (SessionKeys::traceBrowserTraceTypeMode));
    // Accepts 0 up to and including individualModels. Any other stored number falls back to all
    // below, instead of being cast to a mode that does not exist.
    const bool isKnownMode = juce::isPositiveAndNotGreaterThan (storedMode, (int) TraceTypeMode::individualModels);

    setPackBrowserVisible (getSessionFlag (plugin, SessionKeys::packBrowserVisible));
    showTraceBrowser (getSessionFlag (plugin, SessionKeys::traceBrowserVisible),
                      isKnownMode ? static_cast<TraceTypeMode> (storedMode) : TraceTypeMode::all, false, true);
    showUserPresetBrowser (getSessionFlag (plugin, SessionKeys::userPresetBrowserVisible), true);
    showFavouritesBrowser (getSessionFlag (plugin, SessionKeys::favouritesBrowserVisible));
}

void KorvexProfilerAudioProcessorEditor::restoreSize()
{
    using namespace EditorGeometry;

    const auto smallest = getSizeAtScale (minScale);
    const auto largest = getSizeAtScale (maxScale);
    // The window can range from 800 by 476 to 1600 by 952 pixels.
    sizeLimits.setSizeLimits (smallest.getWidth(), smallest.getHeight(), largest.getWidth(), largest.getHeight());
    sizeLimits.setFixedAspectRatio ((double) width / height);

    const auto stored = plugin.getSessionMetadata (SessionKeys::guiScalingFactor);
    // Without a usable stored number the default scale applies. A number outside the limits is
    // pulled in: 1.4 becomes 1.0 and opens the window at 1600 by 952.
    const auto size = getSizeAtScale (std::clamp (Halden::json::asDouble (stored, defaultScale), minScale, maxScale));
    setSize (size.getWidth(), size.getHeight());
}

void KorvexProfilerAudioProcessorEditor::layoutComponents()
{
    auto& helper = getResizeHelper();
    helper.setScaledBoundsXY (modulesView, 0, 0);
    helper.setScaledBoundsXY (analyser, EditorGeometry::displayOrigin.x, EditorGeometry::displayOrigin.y);
    helper.setScaledBoundsXY (captureView, EditorGeometry::displayOrigin.x, EditorGeometry::displayOrigin.y);
    helper.setScaledBoundsXY (header, headerOrigin.x, headerOrigin.y);

    library.layout (helper);
    exchange.layout (getScale());

    softwareUpdateView.setScale (getScale());
    // Comes after the scaling, because setCentrePosition works from the size that the view has at
    // that moment.
    softwareUpdateView.setCentrePosition (getLocalBounds().getCentre());

    // The corner is measured in real pixels, so it stays 16 wide and high at every scale.
    resizeCorner.setBounds (getLocalBounds().removeFromBottom (resizeCornerSize).removeFromRight (resizeCornerSize));
}

void KorvexProfilerAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Read anew at each paint, so a changed flag shows with the next repaint.
    const bool hasShortMeters = getSessionFlag (plugin, SessionKeys::showGlobalControls);
    CustomImageCache::getImage (hasShortMeters ? "Background Dark Mode Short.png" : "Background Dark Mode Long.png")
        ->drawWhole (g, getLocalBounds());
}

void KorvexProfilerAudioProcessorEditor::tickView()
{
    tickChild (modulesView);
    tickChild (analyser);
    tickChild (captureView);
    tickChild (header);
    library.tick();

    // The view follows the session flag by polling: setCaptureViewShown writes the flag and
    // nothing else, and the change appears on a later tick.
    captureView.setVisible (isCaptureViewShown());
}

void KorvexProfilerAudioProcessorEditor::refreshView()
{
    // A drag of the resize corner reaches the session here, at the next refresh. The comparison
    // avoids writing a scale that has not changed.
    if (plugin.getSessionMetadata (SessionKeys::guiScalingFactor) != getScale())
        plugin.setSessionMetadataChecked (SessionKeys::guiScalingFactor, getScale());
}

// The load is handed to the capture view as a continuation, so it takes place only when
// requestExit calls it. The request is copied into the closure, since the caller's object may be
// gone by then.
void KorvexProfilerAudioProcessorEditor::loadPreset (const StoredProgramRequest& request)
{
    captureView.requestExit (
        [this, request]
        {
            if (const auto result = loadPresetNow (plugin, request); ! result.ok)
                AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error", result.message, "OK", this);

            // Follows a failed load too, after its message has been requested.
            triggerAsyncUpdate();
        });
}

void KorvexProfilerAudioProcessorEditor::hostStateUnreadable()
{
    AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error",
                               "The host's saved state could not be read.\nThe plug-in started from Default.", "OK",
                               this);
}

void KorvexProfilerAudioProcessorEditor::databaseUnavailable()
{
    AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error",
                               "The encrypted database library (SQLCipher) is missing or cannot be used.\n"
                               "Favourites are not kept after the plug-in closes, and no usage is reported.",
                               "OK", this);
}

void KorvexProfilerAudioProcessorEditor::showSavedProgram (ProgramBankManager& manager, const std::string& bank,
                                                           const std::string& name)
{
    // A request names its bank by program type, so the manager is translated first. The load then
    // takes the usual way, including the capture view's exit.
    loadPreset ({ plugin.bankStore->getTypeOf (manager), bank, name });
}

void KorvexProfilerAudioProcessorEditor::browseStoredTraces (const TraceBrowserHost::Request& request)
{
    // The mode is set before the selection, so that the trace is looked for among the requested
    // type. With clearSearch false, prepareForShow is left out.
    showTraceBrowser (true, static_cast<TraceTypeMode> (request.type), request.forSecondCompressor, false);
    library.traceBrowser.selectTrace (request.bank, request.name, true);
}

// Showing one browser hides the others, as they share the same place. Hiding one leaves the rest
// untouched and does not bring an earlier one back.
void KorvexProfilerAudioProcessorEditor::setBrowserVisible (TableBrowser& browser, bool show)
{
    browser.setVisible (show);

    if (show)
        for (auto* other : library.getBrowsers())
            other->setVisible (other == &browser);
}

void KorvexProfilerAudioProcessorEditor::showPackContents (const std::string& packName)
{
    // The tabs lie in front of the browsers and would cover the pack.
    setPresetTabsVisible (false);
    library.packBrowser.showPackContents (packName);
    setPackBrowserVisible (true);
}

void KorvexProfilerAudioProcessorEditor::showPackBrowser (std::optional<std::string> searchText)
{
    library.packBrowser.setAllPacksMode();
    setPackBrowserVisible (true);
    setPresetTabsVisible (false);

    // Comes last, because setAllPacksMode resets the search. Without a value the field is left
    // alone, while an empty string is written to it like any other text.
    if (searchText)
        library.packBrowser.setSearchFieldText (Halden::juce_ext::toJuceString (*searchText));
}

void KorvexProfilerAudioProcessorEditor::showTraceBrowser (bool show, TraceTypeMode mode, bool secondCompressor,
                                                           bool clearSearch)
{
    auto& traceBrowser = library.traceBrowser;
    // Set at every call, so that a target chosen through browseStoredTraces does not carry over to
    // the next opening.
    traceBrowser.setLoadIntoSecondCompressor (secondCompressor);

    if (show && clearSearch)
        traceBrowser.prepareForShow();

    // The mode is ignored when hiding. toggleTraceBrowser passes all in both directions, and
    // closing would otherwise overwrite the mode that the user had chosen.
    if (show && mode != traceBrowser.getTraceTypeMode())
        traceBrowser.setTraceTypeMode (mode);

    setBrowserVisible (traceBrowser, show);
}

void KorvexProfilerAudioProcessorEditor::toggleTraceBrowser()
{
    showTraceBrowser (! library.traceBrowser.isVisible(), TraceTypeMode::all, false, true);
}

void KorvexProfilerAudioProcessorEditor::showUserPresetBrowser (bool show, bool clearSearch)
{
    if (show && clearSearch)
        library.userPresetBrowser.prepareForShow();

    setBrowserVisible (library.userPresetBrowser, show);
}

void KorvexProfilerAudioProcessorEditor::showFavouritesBrowser (bool show)
{
    // Prepared at every showing, unlike the trace and user preset browsers, whose callers can ask
    // to skip this.
    if (show)
        library.favouritesBrowser.prepareForShow();

    setBrowserVisible (library.favouritesBrowser, show);
}

void KorvexProfilerAudioProcessorEditor::showPresetTabs (int tabIndex)
{
    setPresetTabsVisible (true);
    library.presetTabs.setCurrentTabIndex (tabIndex);
}

// Closes the tabs only if the requested one is already in front. With the traces open, a request
// for the presets switches the tab and keeps the panel visible.
void KorvexProfilerAudioProcessorEditor::togglePresetTabs (int tabIndex)
{
    if (isPresetTabsVisible() && library.presetTabs.getCurrentTabIndex() == tabIndex)
        setPresetTabsVisible (false);
    else
        showPresetTabs (tabIndex);
}

UserPresetsComponent& KorvexProfilerAudioProcessorEditor::showPresetsPanel (ProgramType type)
{
    // Any type other than userPreset leads to the traces tab.
    showPresetTabs (type == ProgramType::userPreset ? PresetTabsComponent::presetsTab : PresetTabsComponent::tracesTab);
    return getPresetsPanel (type);
}

void KorvexProfilerAudioProcessorEditor::showLumenView (ExchangeViews::Page page)
{
    using enum ExchangeViews::Page;
    auto& window = exchange.window;
    const bool isOnLandingView = window.getCurrentView() == LumenMainComponent::ExchangeViewType::home;

    // Asking again for the open page closes the window, but only from its home view. With discover
    // open on the home view, a second request gives none and hides the window; from a deeper view
    // it stays discover and returns to the start. A request for none closes the window in either
    // case.
    lumenViewPage = page == lumenViewPage && isOnLandingView ? none : page;
    window.setVisible (lumenViewPage != none);

    if (lumenViewPage == discover)
        window.showDiscoverHome();
    else if (lumenViewPage == ownProfile)
        window.requestMyProfileScreen();
}

void KorvexProfilerAudioProcessorEditor::loadPreset (ProgramType type, const std::string& bank, const std::string& name,
                                                     bool intoSecondCompressor)
{
    loadPreset ({ type, bank, name, intoSecondCompressor });
}

bool KorvexProfilerAudioProcessorEditor::isCaptureViewShown() const
{
    return getSessionFlag (plugin, SessionKeys::showTracerView);
}

void KorvexProfilerAudioProcessorEditor::setCaptureViewShown (bool shouldBeShown)
{
    plugin.setSessionMetadataChecked (SessionKeys::showTracerView, shouldBeShown);
}

void KorvexProfilerAudioProcessorEditor::showSoftwareUpdateView()
{
    plugin.lumenManager.autoLoginManager->requestNotificationCheck (true);
    // Returns at once, without waiting for the view to close. Until the view leaves its modal
    // state, the rest of the editor gets no mouse or keyboard input.
    softwareUpdateView.enterModalState (true);
}

void KorvexProfilerAudioProcessorEditor::audioSettingsChanged (float sampleRate, int blockSize)
{
    sampleRateChanged (sampleRate);
    blockSizeChanged (blockSize);
}

void KorvexProfilerAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    // The processor and its lumenManager both report here, so messages are told apart by their
    // text and the others are ignored. Several reloads before the next update lead to a single
    // one.
    if (message == KorvexProfilerAudioProcessor::programReloadedMessage)
        triggerAsyncUpdate();
}
