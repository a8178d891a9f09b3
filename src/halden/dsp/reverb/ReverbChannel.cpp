/*
 * Runs one side of a reverb around a convolver that the caller applies between start and finish.
 * start delays and scales the dry signal into the convolver's input; finish filters the convolved
 * signal, passes it through the vibrato and mixes it with the dry one. Beside this, makeFeed turns
 * convolved samples into a delayed, filtered and transposed feed for the caller to pick up. The
 * delays, filters and vibrato carry state from call to call, so blocks have to arrive in the order
 * of time.
 */
#include "halden/dsp/reverb/ReverbChannel.h"

#include "halden/dsp/VectorMix.h"
#include "halden/dsp/VectorOperations.h"
#include "halden/dsp/delay/DelayTaps.h"
#include "platform/Cpu.h"

#include <immintrin.h>

namespace Halden
{
namespace
{
using Mixer = DelayMixer<float>;

constexpr float delayFadeMs = 10;
constexpr float longestPreDelayMs = 500, longestShimmerDelayMs = 2000;
constexpr float shimmerHighPassHz = 700;
constexpr float pitchWindowSeconds = 2; // at the construction rate: a rate change keeps the number of samples
constexpr int shortestPitchWindow = 128;

/** Where a still vibrato's taps go: output[i] = wetGain * tap i + dryGain * dry[i]; the output may be the dry signal.
 */
struct MixTaps
{
    const float* dry;
    float* output;
    float wetGain, dryGain;

    template <typename Lanes>
    KORVEX_INLINE void put (int tap, typename Lanes::Real taps) const
    {
        // Both inputs are loaded before the store, which is what lets the output be the dry array
        // itself.
        const auto wet = Lanes::mul (Lanes::set (wetGain), taps);
        const auto dryPart = Lanes::mul (Lanes::set (dryGain), Lanes::load (dry + tap));
        Lanes::store (Lanes::add (wet, dryPart), output + tap);
    }
};

// One body for both instruction sets: the kernel type sets the lanes, and the two functions below
// only fix that type.
template <typename Kernel>
KORVEX_INLINE void mixStillTapsOn (const ModulatedDelay::StillTaps& taps, const MixTaps& mix, int n)
{
    DelayTaps::readTapRun<Kernel> (taps.run, DelayTaps::OneWeight { taps.weight }, mix, n);
}

// Built with AVX instructions, so it may run only after a check of the processor, as mixStillTaps
// makes.
KORVEX_TARGET_AVX_ONLY void mixStillTapsAvx (const ModulatedDelay::StillTaps& taps, const MixTaps& mix, int n)
{
    mixStillTapsOn<TapLanes::AvxLanes> (taps, mix, n);
}

void mixStillTapsPortable (const ModulatedDelay::StillTaps& taps, const MixTaps& mix, int n)
{
    mixStillTapsOn<TapLanes::PortableLanes> (taps, mix, n);
}

// It starts at its longest delay, so that the first setting fades in from silence.
std::unique_ptr<Mixer> makeMixer (float longestMs, float sampleRate)
{
    auto mixer = std::make_unique<Mixer> (0, sampleRate);
    mixer->setParameter (Mixer::Parameter::delayMs, longestMs);
    mixer->setSampleFunction (Mixer::oneSampleShort);
    return mixer;
}
} // namespace

ReverbDelay::ReverbDelay (float longestMilliseconds, float sampleRate)
    : longestMs (longestMilliseconds),
      crossfader (makeMixer (longestMs, sampleRate), makeMixer (longestMs, sampleRate), delayFadeMs)
{
    crossfader.addParameterSlot (Mixer::Parameter::delayMs);
    crossfader.addParameterSlot (Mixer::Parameter::delaySamples);
    setDelay (0);
    setSampleRate (sampleRate);
}

void ReverbDelay::setSampleRate (float rate)
{
    crossfader.setSampleRate (rate);
    // The same time takes more samples at a higher rate: 500 ms are 24000 samples at 48000 Hz. The
    // room for the longest delay is therefore asked for again at each new rate.
    crossfader.ensureCapacity (millisecondsToSamples (longestMs, rate) + 1);
}

void ReverbDelay::setDelay (float milliseconds)
{
    // Zero only turns the mix to dry and leaves the delay time as it was. Any other value turns
    // the mix fully to the delayed signal and sets the time as well.
    crossfader.setParameter (Mixer::Parameter::mix, milliseconds != 0 ? 1.0f : 0.0f);

    if (milliseconds != 0)
        crossfader.setParameter (Mixer::Parameter::delayMs, milliseconds);
}

ShimmerPath::ShimmerPath (float sampleRate)
    : delay (longestShimmerDelayMs, sampleRate),
      highPass (shimmerHighPassHz, sampleRate),
      pitchShifter (std::max (shortestPitchWindow, roundToSamples (pitchWindowSeconds * sampleRate)))
{
}

void ShimmerPath::setSampleRate (float rate)
{
    delay.setSampleRate (rate);
    highPass.setSampleRate (rate);
}

// The feed has no room until this is called, and makeFeed checks no bounds: its start + n must
// stay within the n given here.
void ShimmerPath::setMaximumBlockSize (int n)
{
    delay.setMaximumBlockSize (n);
    feed.assign (static_cast<std::size_t> (n), 0);
}

void ShimmerPath::reset()
{
    delay.reset();
    highPass.reset();
    pitchShifter.reset();
    // The feed outlives the call that filled it, so without this a reader could still get sound
    // from before the reset.
    std::ranges::fill (feed, 0.0f);
}

// A block may come in several stretches, each once and in order, since the delay, the filter and
// the shifter run on from one to the next. A start of 64 with n of 64 fills feed samples 64 to
// 127.
void ShimmerPath::makeFeed (const float* convolved, int start, int n)
{
    float* stretch = feed.data() + start;
    delay.process (convolved + start, stretch, n);

    for (int i = 0; i < n; ++i)
        stretch[i] = pitchShifter.processSample (highPass.processSample (stretch[i]));
}

ReverbChannel::ReverbChannel (float sampleRate, ReverbPaths paths)
    : filters (sampleRate, ToneFilters::Order::highPassFirst),
      modulation (sampleRate)
{
    // A path left out here stays empty for the channel's life, which is why the other methods test
    // it before use.
    if (paths.preDelay)
        preDelay.emplace (longestPreDelayMs, sampleRate);

    if (paths.shimmer)
        shimmer.emplace (sampleRate);
}

void ReverbChannel::setSampleRate (float rate)
{
    if (preDelay)
        preDelay->setSampleRate (rate);

    if (shimmer)
        shimmer->setSampleRate (rate);

    filters.setSampleRate (rate);
    modulation.setSampleRate (rate);
}

void ReverbChannel::setMaximumBlockSize (int n)
{
    if (preDelay)
        preDelay->setMaximumBlockSize (n);

    if (shimmer)
        shimmer->setMaximumBlockSize (n);

    modulation.setMaximumBlockSize (n);
    scratch.resize (static_cast<std::size_t> (n));
}

void ReverbChannel::reset()
{
    if (preDelay)
        preDelay->reset();

    if (shimmer)
        shimmer->reset();

    filters.reset();
    modulation.reset();
}

void ReverbChannel::start (const float* drySamples, float* samples, float inputGain, int n)
{
    if (preDelay)
        preDelay->process (drySamples, samples, n);

    // The gain comes after the delay, so a new gain also acts on sound that is already waiting in
    // the delay. With no pre-delay, the dry signal is scaled straight into the samples.
    vectorScaleCopy (inputGain, preDelay ? samples : drySamples, samples, n);
}

// A still vibrato's ring has room for the block beside its tap's ages: the filters write into it, and the mix reads
// the taps from there. Otherwise the filters and the vibrato take the block in place, and the mix reads it there.
void ReverbChannel::finish (const Ending& block, float wetGain, float dryGain, int n)
{
    if (float* const room = modulation.getRoomForBlock (n))
    {
        // The filtered block has to be in the room before the taps are mixed, as they read it
        // there. Nothing else may push into the vibrato between the request for room and
        // takeStillTaps, or the block would lie at the wrong ages.
        filters.process (block.wet, room, n);
        mixStillTaps (modulation.takeStillTaps (n), block, wetGain, dryGain, n);
        return;
    }

    filters.process (block.wet, block.wet, n);
    modulation.process (block.wet, n);
    vectorMixFastest (wetGain, dryGain, block.wet, block.dry, block.output, n);
}

void ReverbChannel::finishPair (ReverbChannel& left, ReverbChannel& right, const Ending& leftBlock,
                                const Ending& rightBlock, float wetGain, float dryGain, int n)
{
    float* const leftRoom = left.modulation.getRoomForBlock (n);
    float* const rightRoom = right.modulation.getRoomForBlock (n);

    // If just one side has room, both go the in-place way below, so that the filters and vibratos
    // still run as pairs.
    if (leftRoom != nullptr && rightRoom != nullptr)
    {
        ToneFilters::processPair (left.filters, right.filters, leftBlock.wet, rightBlock.wet, leftRoom, rightRoom, n);
        const auto taps = ModulatedDelay::takeStillTapsOfPair (left.modulation, right.modulation, n);
        mixStillTaps (taps[0], leftBlock, wetGain, dryGain, n);
        mixStillTaps (taps[1], rightBlock, wetGain, dryGain, n);
        return;
    }

    ToneFilters::processPair (left.filters, right.filters, leftBlock.wet, rightBlock.wet, leftBlock.wet, rightBlock.wet,
                              n);
    ModulatedDelay::processPair (left.modulation, right.modulation, leftBlock.wet, rightBlock.wet, n);
    vectorMixFastest (wetGain, dryGain, leftBlock.wet, leftBlock.dry, leftBlock.output, n);
    vectorMixFastest (wetGain, dryGain, rightBlock.wet, rightBlock.dry, rightBlock.output, n);
}

void ReverbChannel::mixStillTaps (const ModulatedDelay::StillTaps& taps, const Ending& block, float wetGain,
                                  float dryGain, int n)
{
    // The block's wet array is left out, since the filtered signal lies in the vibrato's ring; the
    // output may thus overwrite it.
    const MixTaps mix { block.dry, block.output, wetGain, dryGain };
    (platform::hasAvx2() ? mixStillTapsAvx : mixStillTapsPortable) (taps, mix, n);
}
} // namespace Halden
