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

    const auto length = static_cast<std::size_t> (std::max (numSamples, 1));

    for (auto& buffer : engineBuffers)
        buffer.resize (length);

    for (auto& buffer : meteredInput)
        buffer.resize (length);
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

void SignalPath::startFromSilenceIfRequested()
{
    // A plain read on most blocks: only a request needs the exchange.
    if (! isSilenceRequested.load (std::memory_order_relaxed) || ! isSilenceRequested.exchange (false))
        return;

    reset();
    engine.startFromSilence();
    bypassDelayLeft.clear();
    bypassDelayRight.clear();
}

RoutingMode SignalPath::choosePath (int numInputs, int numOutputs) const
{
    const RoutingMode mode = routingMode;

    if (numOutputs < 2)
        return RoutingMode::mono;

    return mode == RoutingMode::stereo && numInputs < 2 ? RoutingMode::monoToStereo : mode;
}

SignalPath::Shape SignalPath::chooseShape (RoutingMode path, int numSamples) const
{
    const bool isTakenAtOnce = numSamples <= static_cast<int> (engineBuffers[0].size());

    if (path != RoutingMode::stereo)
        return isTakenAtOnce ? Shape::oneInputAtOnce : Shape::oneInputInPieces;

    return isTakenAtOnce ? Shape::stereoAtOnce : Shape::longStereo;
}

bool SignalPath::process (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs)
{
    startFromSilenceIfRequested();

    const int numSamples = buffer.getNumSamples();
    const bool hasRight = numOutputs > 1 && buffer.getNumChannels() > 1;
    const auto path = choosePath (numInputs, hasRight ? 2 : 1);
    const Block block {
        path,      buffer.getWritePointer (0), hasRight ? buffer.getWritePointer (1) : nullptr, numSamples,
        inputGain, outputGain * phaseSign
    };

    // Without this, a bypass would begin with whatever was playing when the last one ended.
    bypassDelayLeft.push (block.left, numSamples);

    if (hasRight)
        bypassDelayRight.push (block.right, numSamples);

    bool isSound = true;

    switch (chooseShape (path, numSamples))
    {
        case Shape::stereoAtOnce: isSound = processStereoAtOnce (block); break;
        case Shape::longStereo: isSound = processLongStereo (block); break;
        case Shape::oneInputAtOnce: isSound = processOneInputAtOnce (block); break;
        case Shape::oneInputInPieces: isSound = processOneInputInPieces (block); break;
    }

    analysers.push (engine, buffer, path == RoutingMode::mono ? 1 : 2);
    return isSound;
}

/** The input goes to the engine straight from the meters' copy of it, and the output is rounded, scaled and checked in
    the loop of all four meters, which otherwise waits on its recurrences. An output outside the bound leaves the meters
    as they were: it is mended, and metered after. */
bool SignalPath::processStereoAtOnce (const Block& block)
{
    const auto [path, left, right, numSamples, inputScale, outputScale] = block;
    scaleWidenAndMend (inputScale, left, meteredInput[0].data(), engineBuffers[0].data(), numSamples);
    scaleWidenAndMend (inputScale, right, meteredInput[1].data(), engineBuffers[1].data(), numSamples);

    runEngineOnBuffers (path, numSamples);

    const bool isOutside = LevelMeterState::updateFourWhileNarrowing (
        meters.getAll(), { meteredInput[0].data(), meteredInput[1].data() }, { engineBuffers[0].data(), left },
        { engineBuffers[1].data(), right }, outputScale, getSumBound (numSamples), numSamples);

    if (! isOutside)
        return true;

    // A channel within the bound has a finite sum, which its mending finds and leaves as it is.
    const bool isLeftMended = mendNonFinite (left, numSamples);
    const bool isSound = ! mendNonFinite (right, numSamples) && ! isLeftMended;
    updateFourMeters (block);
    return isSound;
}

/** Longer than prepared: the input's meters read it before the engine does, the output's after. */
bool SignalPath::processLongStereo (const Block& block)
{
    const auto [path, left, right, numSamples, inputScale, outputScale] = block;
    scaleAndMend (inputScale, left, numSamples);
    scaleAndMend (inputScale, right, numSamples);
    LevelMeterState::updateBoth (meters.inputLeft, left, meters.inputRight, right, numSamples);

    const auto isOutside = runEngineInPieces (block);
    const bool isSound = mendStereoOutputs (block, isOutside);
    LevelMeterState::updateBoth (meters.outputLeft, left, meters.outputRight, right, numSamples);
    return isSound;
}

/** Mono, or mono into stereo, in one piece: the input goes to the engine straight from the meters' copy of it. */
bool SignalPath::processOneInputAtOnce (const Block& block)
{
    const auto [path, left, right, numSamples, inputScale, outputScale] = block;
    scaleWidenAndMend (inputScale, left, meteredInput[0].data(), engineBuffers[0].data(), numSamples);
    meters.inputLeft.update (meteredInput[0].data(), numSamples);
    meters.inputRight.clear();

    runEngineOnBuffers (path, numSamples);
    return finishOneInput (block, narrowEngineOutputs (block, 0, numSamples));
}

/** Mono, or mono into stereo, longer than prepared. */
bool SignalPath::processOneInputInPieces (const Block& block)
{
    const auto [path, left, right, numSamples, inputScale, outputScale] = block;
    scaleAndMend (inputScale, left, numSamples);
    meters.inputLeft.update (left, numSamples);
    meters.inputRight.clear();

    return finishOneInput (block, runEngineInPieces (block));
}

/** Mends the outputs that may need it and meters them: a mono one on both meters and, where the host has a second
    channel, copied there. */
bool SignalPath::finishOneInput (const Block& block, std::array<bool, 2> isOutside)
{
    const auto [path, left, right, numSamples, inputScale, outputScale] = block;

    if (path != RoutingMode::mono)
    {
        const bool isSound = mendStereoOutputs (block, isOutside);
        LevelMeterState::updateBoth (meters.outputLeft, left, meters.outputRight, right, numSamples);
        return isSound;
    }

    const bool isSound = ! (isOutside[0] && mendNonFinite (left, numSamples));
    meters.outputLeft.update (left, numSamples);
    meters.outputRight.mirror (meters.outputLeft);

    if (right != nullptr)
        std::copy_n (left, numSamples, right);

    return isSound;
}

bool SignalPath::mendStereoOutputs (const Block& block, std::array<bool, 2> isOutside)
{
    const bool isLeftMended = isOutside[0] && mendNonFinite (block.left, block.numSamples);
    return ! (isOutside[1] && mendNonFinite (block.right, block.numSamples)) && ! isLeftMended;
}

void SignalPath::updateFourMeters (const Block& block)
{
    LevelMeterState::updateFour (
        meters.getAll(), { meteredInput[0].data(), meteredInput[1].data(), block.left, block.right }, block.numSamples);
}

/** The engine on the first samples of its buffers, in place. */
void SignalPath::runEngineOnBuffers (RoutingMode path, int numSamples)
{
    double* wide[] { engineBuffers[0].data(), engineBuffers[1].data() };

    switch (path)
    {
        case RoutingMode::mono: engine.processMono (wide[0], wide[0], numSamples); break;
        case RoutingMode::monoToStereo: engine.processMonoToStereo (wide[0], wide[0], wide[1], numSamples); break;
        case RoutingMode::stereo: engine.processStereo (wide[0], wide[1], wide[0], wide[1], numSamples); break;
    }
}

/** The engine in double precision, in pieces that fit its buffers: each piece is widened on its way in, and on its way
    out rounded to float and scaled by the output's gain in one pass. Tells for each output whether it may need
    mending. */
std::array<bool, 2> SignalPath::runEngineInPieces (const Block& block)
{
    const auto [path, left, right, numSamples, inputScale, outputScale] = block;
    const bool isTooLongToCheck = numSamples > largestQuickCheck;
    std::array<bool, 2> isOutside { isTooLongToCheck, isTooLongToCheck };

    for (int start = 0; start < numSamples;)
    {
        const int n = std::min (numSamples - start, static_cast<int> (engineBuffers[0].size()));
        Halden::convertSamples (left + start, engineBuffers[0].data(), n);

        if (path == RoutingMode::stereo)
            Halden::convertSamples (right + start, engineBuffers[1].data(), n);

        runEngineOnBuffers (path, n);
        const auto isPieceOutside = narrowEngineOutputs (block, start, n);
        isOutside = { isPieceOutside[0] || isOutside[0], isPieceOutside[1] || isOutside[1] };
        start += n;
    }

    return isOutside;
}

/** Rounds a piece of the engine's outputs to the block's from start on, scaled by the output's gain, and tells for each
    whether some sample lies outside the whole block's bound. */
std::array<bool, 2> SignalPath::narrowEngineOutputs (const Block& block, int start, int n)
{
    const float bound = getSumBound (block.numSamples), gain = block.outputScale;
    const auto narrow = [&] (int channel, float* output)
    {
        const NarrowingPass pass { engineBuffers[(std::size_t) channel].data(), output + start };
        return scaleAndCheckInFastest<NarrowingPassAvx2> (pass, gain, n, bound);
    };

    const bool isLeftOutside = narrow (0, block.left);
    return { isLeftOutside, block.path != RoutingMode::mono && narrow (1, block.right) };
}

void SignalPath::processBypassed (juce::AudioBuffer<float>& buffer, int numInputs)
{
    startFromSilenceIfRequested();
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
