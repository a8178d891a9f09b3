/*
 * Puts the spectrum and waveform views in the same place, shows one of them, and lets a selector
 * switch between their modules. A user's choice goes into the session through AnalyserViewChoice,
 * and refreshView then reads the session back and updates everything visible. Changes in the chain
 * take the same refresh path, so the session decides what is shown.
 */
#include "ui/analyser/AudioAnalyzerComponent.h"

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/keys/SessionKeys.h"
#include "ui/analyser/AnalyserSession.h"
#include "ui/analyser/AnalyserStyle.h"

namespace
{
/** By AnalyserView. */
constexpr std::array viewNames { "VIEW", "EQ 1", "EQ 2", "EQ 3", "Limiter", "Clipper", "Gate" };
constexpr float selectorFontScale = 0.21f;
} // namespace

// The selector's items skip "VIEW", the name for no view. "EQ 1" thus becomes item 1, the value of
// AnalyserView::eq1, and ids and views convert by a plain cast.
AudioAnalyzerComponent::AudioAnalyzerComponent (KorvexProfilerAudioProcessor& owner, const juce::String& name)
    : AudioApplicationEditor (owner, name),
      plugin (owner),
      waveform (owner),
      spectrum (owner),
      selector ("Analyser view", { viewNames.data() + 1, AnalyserViewChoice::numViews }, selectorFontScale),
      choice (owner)
{
    // Both views start hidden; refreshView below shows the right one.
    addChildComponent (waveform);
    addChildComponent (spectrum);
    addAndMakeVisible (selector);

    selector.onChoice = [this] (int id) { viewSelected (id); };

    refreshView();
    setDesignSize (AnalyserStyle::designWidth, AnalyserStyle::designHeight);
}

void AudioAnalyzerComponent::listenToSettings (juce::ChangeBroadcaster& settingsPopup)
{
    settingsPopup.addChangeListener (&spectrum);
    settingsPopup.addChangeListener (&waveform);
}

void AudioAnalyzerComponent::sampleRateChanged (float sampleRate)
{
    waveform.setSampleRate (sampleRate);
    spectrum.setSampleRate (sampleRate);
}

void AudioAnalyzerComponent::refreshView()
{
    // This may change showSpectrum in the session, so the flag has to be read after it.
    syncViewSelection();

    const bool showsSpectrum = AnalyserSession::getFlag (plugin, SessionKeys::showSpectrum);
    waveform.setVisible (! showsSpectrum);
    spectrum.setVisible (showsSpectrum);
}

void AudioAnalyzerComponent::layoutComponents()
{
    waveform.setBounds (getLocalBounds());
    spectrum.setBounds (getLocalBounds());
    selector.placeInParent (AnalyserSelector::Slot::besideCorner);
}

void AudioAnalyzerComponent::viewSelected (int id)
{
    // Item 4, for example, is the limiter: choose clears showSpectrum and sets the limiter's flag,
    // and the refresh then brings up the waveform.
    choice.choose (static_cast<AnalyserView> (id));
    refreshView();
}

void AudioAnalyzerComponent::syncViewSelection()
{
    const auto view = choice.follow();

    // Items of unavailable modules stay in the menu but can't be picked.
    for (int id = 1; id <= AnalyserViewChoice::numViews; ++id)
        selector.setItemEnabled (id, choice.isAvailable (static_cast<AnalyserView> (id)));

    // Sends no callback, so a refresh can't start another choice. For View::none the id is 0, the
    // caption "VIEW" and the tab unlit.
    selector.showItem ((int) view);
    selector.setCaption (viewNames[(size_t) view]);
    selector.setLit (choice.isAvailable (view));

    // Read again after follow(), which may have switched groups. The EQ overlay belongs to the
    // spectrum and is hidden with the waveform.
    if (AnalyserSession::getFlag (plugin, SessionKeys::showSpectrum))
        spectrum.refreshEqOverlay();
    else
        spectrum.setEqOverlayVisible (false);
}
