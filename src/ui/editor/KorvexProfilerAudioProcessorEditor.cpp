#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"

#include "halden/core/timing/Stopwatch.h"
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
    return { juce::roundToInt (EditorGeometry::width * scale), juce::roundToInt (EditorGeometry::height * scale) };
}
} // namespace

KorvexProfilerAudioProcessorEditor::KorvexProfilerAudioProcessorEditor (KorvexProfilerAudioProcessor& owner)
    : AudioApplicationEditor (owner, {}),
      library (
          owner, [this] (const StoredProgramRequest& request) { loadPreset (request); },
          [this] { exchange.showLumenView (ExchangeViews::Page::none); }),
      exchange (owner, library),
      plugin (owner),
      analyser (owner, "PresetInfo"),
      captureView (*this, owner, "TracerComponent"),
      modulesView (owner, *this, "Modules"),
      header (owner, *this, "Header"),
      tooltipWindow (this, tooltipDelayMs)
{
    const Halden::Stopwatch stopwatch;

    refreshDivisor = 4;
    setOpaque (true);

    addViews();
    connectViews();
    library.restoreFromSession();

    setDesignSize (EditorGeometry::width, EditorGeometry::height);
    restoreSize();

    plugin.addActionListener (this);
    plugin.lumenManager.addActionListener (this);
    stopwatch.print ("KorvexProfilerAudioProcessorEditor(constructor)");
}

KorvexProfilerAudioProcessorEditor::~KorvexProfilerAudioProcessorEditor()
{
    juce::PopupMenu::dismissAllActiveMenus();

    plugin.lumenManager.removeActionListener (this);
    plugin.removeActionListener (this);
    analyser.removeMouseListener (this);
    header.getProfileDisplay().removeActionListener (&library.getPackBrowser());
    plugin.setEditorOpen (false);
}

void KorvexProfilerAudioProcessorEditor::addViews()
{
    softwareUpdateView.setLookAndFeel (DialogComponentsLookAndFeel::getSharedInstance());
    softwareUpdateView.setAlwaysOnTop (true);
    addChildComponent (softwareUpdateView);

    // From back to front.
    addAndMakeVisible (modulesView);
    addAndMakeVisible (analyser);

    for (auto* browser : library.getBrowsers())
        addChildComponent (browser);

    addChildComponent (exchange.overlay);
    addChildComponent (exchange.assistant);
    addChildComponent (captureView);
    addChildComponent (library.getPresetTabs());
    addChildComponent (exchange.window);
    addAndMakeVisible (header);
    addAndMakeVisible (exchange.globalSearch);
    addAndMakeVisible (resizeCorner);
}

void KorvexProfilerAudioProcessorEditor::connectViews()
{
    // Its clicks reach the editor too, which lets them pass.
    analyser.addMouseListener (this, true);
    analyser.listenToSettings (header.getSettingsPopup());

    auto& profileDisplay = header.getProfileDisplay();
    profileDisplay.addActionListener (&library.getPackBrowser());

    profileDisplay.onPackClicked = [this] (const std::string& packName)
    {
        library.getPackBrowser().showPackContents (packName);
        library.togglePackBrowser();
        exchange.showLumenView (ExchangeViews::Page::none);
    };
}

void KorvexProfilerAudioProcessorEditor::restoreSize()
{
    using namespace EditorGeometry;

    const auto smallest = getSizeAtScale (minScale);
    const auto largest = getSizeAtScale (maxScale);
    sizeLimits.setSizeLimits (smallest.getWidth(), smallest.getHeight(), largest.getWidth(), largest.getHeight());
    sizeLimits.setFixedAspectRatio ((double) width / height);

    const auto stored = plugin.getSessionMetadata (SessionKeys::guiScalingFactor);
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
    softwareUpdateView.setCentrePosition (getLocalBounds().getCentre());

    resizeCorner.setBounds (getLocalBounds().removeFromBottom (resizeCornerSize).removeFromRight (resizeCornerSize));
}

void KorvexProfilerAudioProcessorEditor::paint (juce::Graphics& g)
{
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

    captureView.setVisible (isCaptureViewShown());
}

void KorvexProfilerAudioProcessorEditor::refreshView()
{
    if (plugin.getSessionMetadata (SessionKeys::guiScalingFactor) != getScale())
        plugin.setSessionMetadataChecked (SessionKeys::guiScalingFactor, getScale());
}

void KorvexProfilerAudioProcessorEditor::loadPreset (const StoredProgramRequest& request)
{
    captureView.requestExit (
        [this, request]
        {
            if (const auto result = loadPresetNow (plugin, request); ! result.ok)
                AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error", result.message, "OK", this);

            triggerAsyncUpdate();
        });
}

void KorvexProfilerAudioProcessorEditor::showSavedProgram (ProgramBankManager& manager, const std::string& bank,
                                                           const std::string& name)
{
    loadPreset ({ plugin.bankStore->getTypeOf (manager), bank, name });
}

void KorvexProfilerAudioProcessorEditor::browseStoredTraces (const TraceBrowserHost::Request& request)
{
    library.showTraceBrowser (true, static_cast<TraceTypeMode> (request.type), request.forSecondCompressor, false);
    library.getTraceBrowser().selectTrace (request.bank, request.name, true);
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
    softwareUpdateView.enterModalState (true);
}

void KorvexProfilerAudioProcessorEditor::audioSettingsChanged (float sampleRate, int blockSize)
{
    sampleRateChanged (sampleRate);
    blockSizeChanged (blockSize);
}

void KorvexProfilerAudioProcessorEditor::actionListenerCallback (const juce::String& message)
{
    if (message == KorvexProfilerAudioProcessor::programReloadedMessage)
        triggerAsyncUpdate();
}
