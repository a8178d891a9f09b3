#include "korvex/processor/audio/SignalPath.h"

#include "halden/core/processors/SampleConversion.h"
#include "halden/dsp/VectorOperations.h"
#include "korvex/engine/KorvexTracer.h"
#include "korvex/processor/audio/ScalingPasses.h"

#include "platform/Cpu.h"

#include <immintrin.h>

#include <limits>

namespace
{
constexpr int largestQuickCheck = 1 << 22;

/** data = gain * data, and whether every result is finite and small enough that no running sum of them can overflow.
    Samples below a quarter of the largest float divided by n add up, rounding included, to less than that float, for
    any n up to the limit above. A sample outside the bound, or not a number, fails the comparison. With a copy, the
    results go there too.
*/
float getSumBound (int numSamples)
{
    return numSamples > 0 ? std::numeric_limits<float>::max() / 4 / (float) numSamples : 0.0f;
}

template <bool isCopied>
bool scaleAndCheck (float gain, float* samples, int numSamples, float* copy)
{
    const float bound = getSumBound (numSamples);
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

/** Scales the samples that a pass reads, four at a time and then one by one, hands the results to it, and tells
    whether some result lies outside the bound as scaleAndCheck tells it. */
template <typename Pass>
KORVEX_INLINE bool scaleAndCheckIn (const Pass pass, float gain, int numSamples, float bound)
{
    ScalingStep step (gain, bound);
    int i = 0;

    for (; i + 4 <= numSamples; i += 4)
        step.scaleFour (pass, i);

    for (; i < numSamples; ++i)
        step.scale (pass, i);

    return step.isOutside();
}

template <typename Avx2Pass>
KORVEX_TARGET_AVX2 bool scaleAndCheckInAvx2 (const Avx2Pass pass, float gain, int numSamples, float bound)
{
    return scaleAndCheckIn (pass, gain, numSamples, bound);
}

/** The pass in the fastest form that the processor runs. */
template <typename Avx2Pass, typename Pass>
bool scaleAndCheckInFastest (const Pass pass, float gain, int numSamples, float bound)
{
    if (platform::hasAvx2())
        return scaleAndCheckInAvx2 (Avx2Pass { pass }, gain, numSamples, bound);

    return scaleAndCheckIn (pass, gain, numSamples, bound);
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

/** As scaleAndMend with a copy, leaving the source as it is and the copy widened to double in wide as well. */
void scaleWidenAndMend (float gain, const float* source, float* copy, double* wide, int numSamples)
{
    const bool isOutside = scaleAndCheckInFastest<WideningPassAvx2> (WideningPass { source, copy, wide }, gain,
                                                                     numSamples, getSumBound (numSamples));

    if (isOutside && mendNonFinite (copy, numSamples))
        Halden::convertSamples (copy, wide, numSamples);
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

void SignalPath::setMaximumBlockSize (int numSamples)
{
    engine.setMaximumBlockSize (numSamples);

    for (auto& buffer : engineBuffers)
        buffer.resize (static_cast<std::size_t> (std::max (numSamples, 1)));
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
    const float gain = inputGain;

    // A block that the engine takes in one piece goes to it straight from the meters' copy of the input.
    const bool isWidenedAtOnce =
        numSamples <= longestJointlyMeteredBlock && numSamples <= static_cast<int> (engineBuffers[0].size());

    if (isWidenedAtOnce)
    {
        scaleWidenAndMend (gain, left, meteredInput[0].data(), engineBuffers[0].data(), numSamples);

        if (path == RoutingMode::stereo)
            scaleWidenAndMend (gain, right, meteredInput[1].data(), engineBuffers[1].data(), numSamples);
    }
    else
    {
        scaleAndMend (gain, left, numSamples, isMeteredJointly ? meteredInput[0].data() : nullptr);

        if (path == RoutingMode::stereo)
            scaleAndMend (gain, right, numSamples, isMeteredJointly ? meteredInput[1].data() : nullptr);
    }

    if (path == RoutingMode::stereo)
    {
        if (! isMeteredJointly)
            LevelMeterState::updateBoth (meters.inputLeft, left, meters.inputRight, right, numSamples);
    }
    else
    {
        meters.inputLeft.update (isWidenedAtOnce ? meteredInput[0].data() : left, numSamples);
        meters.inputRight.clear();
    }

    // The outputs of a block that the engine takes in one piece are scaled in the meters' loop, which otherwise waits.
    const bool isNarrowedWithMeters = isMeteredJointly && isWidenedAtOnce;
    const float outputScale = outputGain * phaseSign;
    auto isOutside = runEngine (path, left, right, numSamples, outputScale, isWidenedAtOnce, ! isNarrowedWithMeters);
    bool isMeteredAlready = false;

    if (isNarrowedWithMeters)
    {
        const bool isEitherOutside = LevelMeterState::updateFourWhileNarrowing (
            meters.getAll(), { meteredInput[0].data(), meteredInput[1].data() }, { engineBuffers[0].data(), left },
            { engineBuffers[1].data(), right }, outputScale, getSumBound (numSamples), numSamples);

        // A channel within the bound has a finite sum, which its mending would find and leave as it is.
        isOutside = { isEitherOutside, isEitherOutside };
        isMeteredAlready = ! isEitherOutside;
    }

    bool isSound = ! (isOutside[0] && mendNonFinite (left, numSamples));

    if (path == RoutingMode::mono)
    {
        meters.outputLeft.update (left, numSamples);
        meters.outputRight.mirror (meters.outputLeft);

        if (hasRight)
            std::copy_n (left, numSamples, right);
    }
    else
    {
        isSound = ! (isOutside[1] && mendNonFinite (right, numSamples)) && isSound;

        if (! isMeteredJointly)
            LevelMeterState::updateBoth (meters.outputLeft, left, meters.outputRight, right, numSamples);
        else if (! isMeteredAlready)
            LevelMeterState::updateFour (meters.getAll(),
                                         { meteredInput[0].data(), meteredInput[1].data(), left, right }, numSamples);
    }

    analysers.push (engine, buffer, path == RoutingMode::mono ? 1 : 2);
    return isSound;
}

/** The engine in double precision, in pieces that fit its buffers here: each piece is widened on its way in, unless the
    whole block is there already, and on its way out rounded to float and scaled by the output's gain in one pass,
    unless the meters do that. Tells for each output whether it may need mending. */
std::array<bool, 2> SignalPath::runEngine (RoutingMode path, float* left, float* right, int numSamples, float gain,
                                           bool isWidened, bool isNarrowedHere)
{
    const float bound = getSumBound (numSamples);
    const bool isTooLongToCheck = numSamples > largestQuickCheck;
    std::array<bool, 2> isOutside { isTooLongToCheck, isTooLongToCheck };
    double* wide[] { engineBuffers[0].data(), engineBuffers[1].data() };

    for (int start = 0; start < numSamples;)
    {
        const int n = std::min (numSamples - start, static_cast<int> (engineBuffers[0].size()));

        if (! isWidened)
        {
            Halden::convertSamples (left + start, wide[0], n);

            if (path == RoutingMode::stereo)
                Halden::convertSamples (right + start, wide[1], n);
        }

        switch (path)
        {
            case RoutingMode::mono: engine.processMono (wide[0], wide[0], n); break;
            case RoutingMode::monoToStereo: engine.processMonoToStereo (wide[0], wide[0], wide[1], n); break;
            case RoutingMode::stereo: engine.processStereo (wide[0], wide[1], wide[0], wide[1], n); break;
        }

        if (isNarrowedHere)
        {
            isOutside[0] =
                scaleAndCheckInFastest<NarrowingPassAvx2> (NarrowingPass { wide[0], left + start }, gain, n, bound)
                || isOutside[0];

            if (path != RoutingMode::mono)
                isOutside[1] =
                    scaleAndCheckInFastest<NarrowingPassAvx2> (NarrowingPass { wide[1], right + start }, gain, n, bound)
                    || isOutside[1];
        }

        start += n;
    }

    return isOutside;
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
