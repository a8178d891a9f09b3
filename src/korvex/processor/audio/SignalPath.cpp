#include "korvex/processor/audio/SignalPath.h"

#include "halden/dsp/VectorOperations.h"
#include "korvex/engine/KorvexTracer.h"

#include <emmintrin.h>

#include <limits>

namespace
{
constexpr int largestQuickCheck = 1 << 22;

/** data = gain * data, and whether every result is finite and small enough that no running sum of them can overflow.
    Samples below a quarter of the largest float divided by n add up, rounding included, to less than that float, for
    any n up to the limit above. A sample outside the bound, or not a number, fails the comparison. With a copy, the
    results go there too.
*/
template <bool isCopied>
bool scaleAndCheck (float gain, float* samples, int numSamples, float* copy)
{
    const float bound = numSamples > 0 ? std::numeric_limits<float>::max() / 4 / (float) numSamples : 0.0f;
    const auto gains = _mm_set1_ps (gain), bounds = _mm_set1_ps (bound), signBits = _mm_set1_ps (-0.0f);
    auto outside = _mm_setzero_ps();
    int i = 0;

    const auto scale = [&] (int at)
    {
        const auto scaled = _mm_mul_ps (_mm_loadu_ps (samples + at), gains);
        _mm_storeu_ps (samples + at, scaled);

        if constexpr (isCopied)
            _mm_storeu_ps (copy + at, scaled);

        return _mm_cmpnle_ps (_mm_andnot_ps (signBits, scaled), bounds);
    };

    for (; i + 8 <= numSamples; i += 8)
        outside = _mm_or_ps (outside, _mm_or_ps (scale (i), scale (i + 4)));

    bool isOutside = _mm_movemask_ps (outside) != 0;

    for (; i < numSamples; ++i)
    {
        samples[i] *= gain;
        isOutside = isOutside || ! (std::abs (samples[i]) <= bound);

        if constexpr (isCopied)
            copy[i] = samples[i];
    }

    return numSamples <= largestQuickCheck && ! isOutside;
}

/** Zeroes the samples that are not finite. Also true for a signal so loud that its sum is not. */
bool mendNonFinite (float* samples, int numSamples)
{
    if (std::isfinite (vectorSum (samples, numSamples)))
        return false;

    std::replace_if (
        samples, samples + numSamples, [] (float sample) { return ! std::isfinite (sample); }, 0.0f);
    return true;
}

/** Scales the samples and mends them, and leaves a copy of the result where asked; true when they had to be mended.
    The sum is needed only when some sample is large or not finite.
*/
bool scaleAndMend (float gain, float* samples, int numSamples, float* copy = nullptr)
{
    const bool isSound = copy != nullptr ? scaleAndCheck<true> (gain, samples, numSamples, copy)
                                         : scaleAndCheck<false> (gain, samples, numSamples, copy);

    if (isSound)
        return false;

    const bool isMended = mendNonFinite (samples, numSamples);

    if (isMended && copy != nullptr)
        std::copy_n (samples, numSamples, copy);

    return isMended;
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

    // Without this, a bypass would begin with whatever was playing when the last one ended.
    bypassDelayLeft.push (left, numSamples);

    if (hasRight)
        bypassDelayRight.push (right, numSamples);

    const bool isMeteredJointly = path == RoutingMode::stereo && numSamples <= longestJointlyMeteredBlock;
    scaleAndMend (inputGain, left, numSamples, isMeteredJointly ? meteredInput[0].data() : nullptr);

    if (path == RoutingMode::stereo)
    {
        scaleAndMend (inputGain, right, numSamples, isMeteredJointly ? meteredInput[1].data() : nullptr);

        if (! isMeteredJointly)
            LevelMeterState::updateBoth (meters.inputLeft, left, meters.inputRight, right, numSamples);
    }
    else
    {
        meters.inputLeft.update (left, numSamples);
        meters.inputRight.clear();
    }

    switch (path)
    {
        case RoutingMode::mono: engine.processMono (left, left, numSamples); break;
        case RoutingMode::monoToStereo: engine.processMonoToStereo (left, left, right, numSamples); break;
        case RoutingMode::stereo: engine.processStereo (left, right, left, right, numSamples); break;
    }

    const float gain = outputGain * phaseSign;
    bool isSound = ! scaleAndMend (gain, left, numSamples);

    if (path == RoutingMode::mono)
    {
        meters.outputLeft.update (left, numSamples);
        meters.outputRight.mirror (meters.outputLeft);

        if (hasRight)
            std::copy_n (left, numSamples, right);
    }
    else
    {
        isSound = ! scaleAndMend (gain, right, numSamples) && isSound;

        if (isMeteredJointly)
            LevelMeterState::updateFour (meters.getAll(),
                                         { meteredInput[0].data(), meteredInput[1].data(), left, right }, numSamples);
        else
            LevelMeterState::updateBoth (meters.outputLeft, left, meters.outputRight, right, numSamples);
    }

    analysers.push (engine, buffer, path == RoutingMode::mono ? 1 : 2);
    return isSound;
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
