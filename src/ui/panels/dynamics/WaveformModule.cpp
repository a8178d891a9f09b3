/*
 * Ties a module's panel to the analyser's view through session flags that the waveform panels
 * share. A click on the title and switching the module on both end in showWaveform, which sets
 * this panel's flag and clears the others.
 */
#include "ui/panels/dynamics/WaveformModule.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"

namespace
{
constexpr std::array viewKeys { SessionKeys::showSpectrum, SessionKeys::waveformViewIsLimiter,
                                SessionKeys::waveformViewIsClipper, SessionKeys::waveformViewIsGate };
} // namespace

WaveformModule::WaveformModule (KorvexProfilerAudioProcessor& owner, PanelForm panelForm, const juce::String& name,
                                ModuleId id, const char* background, const char* key, PanelLayout::Title title)
    : AnalysedModule (owner, panelForm, name, id, background),
      viewKey (key)
{
    const auto& module = ModuleDescriptions::get (id);
    addHeader (module.name, module.statusParameterIndex, title);
    getStatusSwitch().onClick = [this] { statusSwitchClicked(); };
}

bool WaveformModule::isAnotherViewChosen() const
{
    return std::ranges::any_of (viewKeys, [this] (const char* key) { return key != viewKey && getSessionFlag (key); });
}

void WaveformModule::showWaveform()
{
    for (const auto* key : viewKeys)
        korvex.setSessionMetadataChecked (key, key == viewKey);
}

void WaveformModule::statusSwitchClicked()
{
    // Switching off sets the spectrum's flag but leaves this view's own flag alone: one other flag
    // is enough for isAnotherViewChosen to report that this waveform is not shown. While the
    // limiter's flag is set, no flag changes.
    if (getStatusSwitch().getToggleState())
        showWaveform();
    else if (! getSessionFlag (SessionKeys::waveformViewIsLimiter))
        korvex.setSessionMetadataChecked (SessionKeys::showSpectrum, true);

    refreshView();
}
