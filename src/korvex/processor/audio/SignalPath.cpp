#include "korvex/processor/audio/SignalPath.h"

#include "halden/dsp/VectorOperations.h"
#include "korvex/engine/KorvexTracer.h"

namespace
{
/** Zeroes the samples that are not finite. Also true for a signal so loud that its sum is not. */
bool mendNonFinite (float* samples, int numSamples)
{
    if (std::isfinite (vectorSum (samples, numSamples)))
        return false;

    std::replace_if (
        samples, samples + numSamples, [] (float sample) { return ! std::isfinite (sample); }, 0.0f);
    return true;
}

/** Without this, a bypass would begin with whatever was playing when the last one ended. */
void keepFilled (Halden::DelayLine<float>& bypassDelay, const float* input, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
        bypassDelay.push (input[i]);
}
} // namespace

SignalPath::SignalPath (Halden::KorvexTracer& engineToRun, LevelMeters& metersToFeed, AnalyserFeeds& analysersToFeed)
    : engine (engineToRun),
      meters (metersToFeed),
      analysers (analysersToFeed)
{
}

void SignalPath::setSampleRate (float rate)
{
    engine.setSampleRate (rate);

    for (auto* meter : meters.getAll())
        meter->computeCoefficients (rate);
}

void SignalPath::setBypassDelay (int numSamples)
{
    bypassDelayLeft.setDelaySamples (numSamples);
    bypassDelayRight.setDelaySamples (numSamples);
}

void SignalPath::reset()
{
    engine.reset();

    for (auto* meter : meters.getAll())
        meter->clear();
}

RoutingMode SignalPath::choosePath (int numInputs, int numOutputs) const
{
    const RoutingMode mode = routingMode;

    if (numOutputs < 2)
        return RoutingMode::mono;

    return mode == RoutingMode::stereo && numInputs < 2 ? RoutingMode::monoToStereo : mode;
}

bool SignalPath::process (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs)
{
    const int numSamples = buffer.getNumSamples();
    const bool hasRight = numOutputs > 1 && buffer.getNumChannels() > 1;
    const auto path = choosePath (numInputs, hasRight ? 2 : 1);

    float* left = buffer.getWritePointer (0);
    float* right = hasRight ? buffer.getWritePointer (1) : nullptr;

    keepFilled (bypassDelayLeft, left, numSamples);

    if (hasRight)
        keepFilled (bypassDelayRight, right, numSamples);

    takeInput (left, numSamples, meters.inputLeft);

    if (path == RoutingMode::stereo)
        takeInput (right, numSamples, meters.inputRight);
    else
        meters.inputRight.clear();

    switch (path)
    {
        case RoutingMode::mono: engine.processMono (left, left, numSamples); break;
        case RoutingMode::monoToStereo: engine.processMonoToStereo (left, left, right, numSamples); break;
        case RoutingMode::stereo: engine.processStereo (left, right, left, right, numSamples); break;
    }

    bool isSound = finishOutput (left, numSamples, meters.outputLeft);

    if (path == RoutingMode::mono)
    {
        meters.outputRight.mirror (meters.outputLeft);

        if (hasRight)
            std::copy_n (left, numSamples, right);
    }
    else
    {
        isSound = finishOutput (right, numSamples, meters.outputRight) && isSound;
    }

    analysers.push (engine, buffer, path == RoutingMode::mono ? 1 : 2);
    return isSound;
}

void SignalPath::takeInput (float* samples, int numSamples, LevelMeterState& meter) const
{
    vectorScale (inputGain, samples, numSamples);
    mendNonFinite (samples, numSamples);
    meter.update (samples, numSamples);
}

bool SignalPath::finishOutput (float* samples, int numSamples, LevelMeterState& meter) const
{
    vectorScale (outputGain * phaseSign, samples, numSamples);
    const bool wasMended = mendNonFinite (samples, numSamples);
    meter.update (samples, numSamples);
    return ! wasMended;
}

void SignalPath::processBypassed (juce::AudioBuffer<float>& buffer, int numInputs)
{
    const int numSamples = buffer.getNumSamples();
    float* left = buffer.getWritePointer (0);
    bypassDelayLeft.process (left, left, numSamples);

    if (buffer.getNumChannels() < 2)
        return;

    float* right = buffer.getWritePointer (1);

    if (numInputs < 2)
        std::copy_n (left, numSamples, right);
    else
        bypassDelayRight.process (right, right, numSamples);
}
