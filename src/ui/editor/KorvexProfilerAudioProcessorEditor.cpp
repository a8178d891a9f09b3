#include "ui/editor/KorvexProfilerAudioProcessorEditor.h"

#include "halden/core/timing/Stopwatch.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/editor/EditorGeometry.h"
#include "ui/editor/SessionValues.h"
#include "ui/look/images/CustomImageCache.h"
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
      plugin (owner),
      modulesView (owner, *this, "Modules"),
      header (owner, *this, "Header"),
      tooltipWindow (this, tooltipDelayMs)
{
    const Halden::Stopwatch stopwatch;

    refreshDivisor = 4;
    setOpaque (true);

    addViews();

    setDesignSize (EditorGeometry::width, EditorGeometry::height);
    restoreSize();

    plugin.addActionListener (this);
    stopwatch.print ("KorvexProfilerAudioProcessorEditor(constructor)");
}

KorvexProfilerAudioProcessorEditor::~KorvexProfilerAudioProcessorEditor()
{
    juce::PopupMenu::dismissAllActiveMenus();

    plugin.removeActionListener (this);
    plugin.setEditorOpen (false);
}

void KorvexProfilerAudioProcessorEditor::addViews()
{
    // From back to front.
    addAndMakeVisible (modulesView);

    addAndMakeVisible (header);
    addAndMakeVisible (resizeCorner);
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
    helper.setScaledBoundsXY (header, headerOrigin.x, headerOrigin.y);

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
    tickChild (header);
}

void KorvexProfilerAudioProcessorEditor::refreshView()
{
    if (plugin.getSessionMetadata (SessionKeys::guiScalingFactor) != getScale())
        plugin.setSessionMetadataChecked (SessionKeys::guiScalingFactor, getScale());
}

void KorvexProfilerAudioProcessorEditor::loadPreset (const StoredProgramRequest& request)
{
    setCaptureViewShown (false);

    if (const auto result = loadPresetNow (plugin, request); ! result.ok)
        AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "Error", result.message, "OK", this);

    triggerAsyncUpdate();
}

void KorvexProfilerAudioProcessorEditor::showSavedProgram (ProgramBankManager& manager, const std::string& bank,
                                                           const std::string& name)
{
    loadPreset ({ plugin.bankStore->getTypeOf (manager), bank, name });
}

bool KorvexProfilerAudioProcessorEditor::isCaptureViewShown() const
{
    return getSessionFlag (plugin, SessionKeys::showTracerView);
}

void KorvexProfilerAudioProcessorEditor::setCaptureViewShown (bool shouldBeShown)
{
    plugin.setSessionMetadataChecked (SessionKeys::showTracerView, shouldBeShown);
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
