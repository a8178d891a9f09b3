#pragma once

#include "korvex/processor/audio/SpectrumAnalyserFifo.h"
#include "korvex/processor/audio/WaveformFeed.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace Halden
{
class KorvexTracer;
}

/** What the audio thread hands to the analyser views. The processor owns it, so a view may go at any moment. */
class AnalyserFeeds
{
public:
    enum class WaveformSource
    {
        limiter,
        gate,
        clipper ///< or the plain output, while the clipper does not run
    };

    void setEnabled (bool shouldFeed) { enabled = shouldFeed; }
    bool isEnabled() const { return enabled; }

    /** The processor keeps this in step with the session's view flags. */
    void setWaveformSource (WaveformSource newSource) { source = newSource; }

    /** For the audio thread, right after the engine has made this output. */
    void push (const Halden::KorvexTracer& engine, const juce::AudioBuffer<float>& output, int numEngineChannels);

    SpectrumAnalyserFifo spectrum;
    WaveformFeed waveform;

private:
    void pushWaveform (const Halden::KorvexTracer& engine, const juce::AudioBuffer<float>& output, int numChannels);

    Halden::RelaxedAtomic<bool> enabled;
    Halden::RelaxedAtomic<WaveformSource> source { WaveformSource::limiter };
};
