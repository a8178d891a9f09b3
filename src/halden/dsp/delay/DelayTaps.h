#pragma once

#include "halden/dsp/delay/DelayLine.h"
#include "halden/dsp/delay/TapLanes.h"

#include <array>

/** The taps that are read off a line a stretch at a time, each between two samples of its ring: the ping-pong delay's
    modulated taps, and the still taps of it and of the reverb's vibrato. Every reader is written once over the lanes
    of a kernel (TapLanes), and each call takes the fastest kernel that the processor has. */
namespace Halden::DelayTaps
{
/** The most taps that a call takes, with its scratch on the stack. */
constexpr int longestStretch = 256;

/** The age that the modulation's value gives a tap: the delay less the span times the value, kept as it is heard. */
double findTapAge (float value, double delay, double span);

/** The taps of n modulator values, each age taken apart as the lines' interpolated reads take it: its whole part, and
    the weight of the older sample. */
void placeTaps (const float* values, double delay, double span, int* wholes, float* weights, int n);

/** The taps of n modulator values on lines of the same delay, after each took n inputs, oldest first: the same as
    placeTaps and each line's interpolated reads, with every run of taps at one whole age read off one run of each
    ring. The ages plus n must stay below the rings' sizes. */
template <std::size_t lineCount>
void readMovingTaps (const float* values, double delay, double span,
                     const std::array<const DelayLine<float>*, lineCount>& lines,
                     const std::array<float*, lineCount>& taps, int n);

/** A line's taps after n inputs at an age that stays, taken apart into its whole part and the weight of the older
    sample: the same as its interpolated reads. The whole age plus n must stay below the ring's size. */
void readStillTaps (const DelayLine<float>& line, int age, float weight, float* taps, int n);

/** The weights of a run of taps: each its own, or one for all. */
struct EachWeight
{
    const float* weights;

    template <typename Lanes>
    KORVEX_INLINE typename Lanes::Real get (int tap) const
    {
        return Lanes::load (weights + tap);
    }
};

struct OneWeight
{
    float weight;

    template <typename Lanes>
    KORVEX_INLINE typename Lanes::Real get (int) const
    {
        return Lanes::set (weight);
    }
};

/** Where the taps go: into an array, or whatever a sink with put<Lanes> (tap, values) does with them. */
struct StoreTaps
{
    float* taps;

    template <typename Lanes>
    KORVEX_INLINE void put (int tap, typename Lanes::Real values) const
    {
        Lanes::store (values, taps + tap);
    }
};

/** n taps, tap i between the samples i (the older) and i + 1 of a run that starts at tap from, as many at a time as
    the kernel's floats hold. */
template <typename Kernel, typename Weights, typename Sink>
KORVEX_INLINE void interpolateRun (const float* run, const Weights& weights, const Sink& sink, int from, int to)
{
    using Floats = typename Kernel::Floats;
    using OneFloat = TapLanes::OneLane<float>;
    int tap = from;

    for (; tap + Floats::width <= to; tap += Floats::width, run += Floats::width)
        sink.template put<Floats> (tap, TapLanes::interpolate<Floats> (Floats::load (run + 1), Floats::load (run),
                                                                       weights.template get<Floats> (tap)));

    for (; tap < to; ++tap, ++run)
        sink.template put<OneFloat> (
            tap, TapLanes::interpolate<OneFloat> (run[1], run[0], weights.template get<OneFloat> (tap)));
}

/** n taps between the n + 1 samples that a line holds of the ages from oldest down, tap i between the samples i and
    i + 1: in one run of the ring, or in two across its end, with one tap's pair of samples astride it. */
template <typename Kernel, typename Weights, typename Sink>
KORVEX_INLINE void readTapRun (const DelayLine<float>::Delayed& samples, const Weights& weights, const Sink& sink,
                               int n)
{
    using OneFloat = TapLanes::OneLane<float>;
    const int inFirst = std::min (n, samples.firstLength - 1);
    interpolateRun<Kernel> (samples.first, weights, sink, 0, inFirst);

    if (inFirst == n)
        return;

    sink.template put<OneFloat> (inFirst, TapLanes::interpolate<OneFloat> (samples.rest[0], samples.first[inFirst],
                                                                           weights.template get<OneFloat> (inFirst)));
    interpolateRun<Kernel> (samples.rest, weights, sink, inFirst + 1, n);
}
} // namespace Halden::DelayTaps
