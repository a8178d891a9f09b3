/*
 * Passes each finished block on to the waveform and spectrum views while the analysers are
 * enabled. The waveform comes from the limiter, the gate or the clipper as selected, with the
 * output itself standing for an inactive clipper. The spectrum takes the output whatever the
 * selection.
 */
#include "korvex/processor/audio/AnalyserFeeds.h"

#include "korvex/engine/KorvexTracer.h"

void AnalyserFeeds::push (const Halden::KorvexTracer& engine, const juce::AudioBuffer<float>& output,
                          int numEngineChannels)
{
    if (! enabled)
        return;

    pushWaveform (engine, output, numEngineChannels);
    spectrum.pushSamples (output.getArrayOfReadPointers(), output.getNumChannels(), output.getNumSamples());
}

void AnalyserFeeds::pushWaveform (const Halden::KorvexTracer& engine, const juce::AudioBuffer<float>& output,
                                  int numChannels)
{
    const auto& modules = engine.getChain().getModules();
    const int numSamples = output.getNumSamples(), chainStep = engine.getOversamplingFactor();
    // With one channel, numChannels - 1 is 0 and both pointers name the same channel; with two
    // they name 0 and 1. The count must be at least 1.
    const WaveformFeed::Signal<float> heard { { output.getReadPointer (0), output.getReadPointer (numChannels - 1) } };
    // Read once, so that the whole block follows one choice.
    const WaveformSource shown = source;

    if (shown == WaveformSource::limiter)
    {
        const auto& limiter = engine.getActiveLimiter();
        // The address tells which limiter is active. The chain's own runs oversampled, so a factor
        // of 4 gives a step of 4; any other is read sample by sample.
        const int step = &limiter == &modules.limiter ? chainStep : 1;
        waveform.pushLimiterBlock (heard, { { limiter.getGainBufferLeft(), limiter.getGainBufferRight() }, step },
                                   numChannels, numSamples);
    }
    else if (shown == WaveformSource::gate)
    {
        const auto& left = modules.gate.getChannel (0);
        const auto& right = modules.gate.getChannel (1);
        waveform.pushGateBlock ({ { left.getInputCopy(), right.getInputCopy() }, chainStep },
                                { { left.getOutputCopy(), right.getOutputCopy() }, chainStep }, numChannels,
                                numSamples);
    }
    else if (engine.getChain().isModuleActive (ModuleId::clipper))
    {
        const auto& left = modules.clipper.getChannel (0);
        const auto& right = modules.clipper.getChannel (1);
        waveform.pushClipperBlock ({ { left.getInputCopy(), right.getInputCopy() }, chainStep },
                                   { { left.getClippedCopy(), right.getClippedCopy() }, chainStep }, numChannels,
                                   numSamples);
    }
    else
    {
        waveform.pushClipperBlockFloat (heard, numChannels, numSamples);
    }
}
