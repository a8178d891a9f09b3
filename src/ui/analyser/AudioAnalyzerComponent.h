#pragma once

#include "ui/analyser/AnalyserViewChoice.h"
#include "ui/analyser/spectrum/SpectrumComponentV2.h"
#include "ui/analyser/waveform/WaveformComponentV2.h"

/** The analyser panel: the spectrum with one EQ to edit, or the waveform of the limiter, the clipper or the gate.
    The choice is kept in the host session and follows the chain. Message thread only. */
class AudioAnalyzerComponent final : public Halden::juce_ext::AudioApplicationEditor
{
public:
    AudioAnalyzerComponent (KorvexProfilerAudioProcessor&, const juce::String& name);

    /** Both views read their settings again whenever the popup announces a change. It must be deleted first. */
    void listenToSettings (juce::ChangeBroadcaster& settingsPopup);

    void sampleRateChanged (float sampleRate) override;
    void refreshView() override;
    void layoutComponents() override;

private:
    void viewSelected (int id);
    void syncViewSelection();

    KorvexProfilerAudioProcessor& plugin;
    WaveformComponentV2 waveform;
    SpectrumComponentV2 spectrum;
    AnalyserSelector selector;
    AnalyserViewChoice choice;
};
