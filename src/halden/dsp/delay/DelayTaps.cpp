/*
 * Turns stretches of modulator values into tap ages and reads the interpolated samples at those
 * ages off delay lines. The calls that take arrays ask hasAvx2 and then run the AVX or the
 * portable build of one shared template. A moving read first tests whether the whole stretch has
 * one whole age; if not, it places each tap and cuts the stretch into runs of equal whole age. The
 * lines must have taken the stretch's n inputs before a read, because ages count back from the
 * newest sample. Nothing is kept between calls.
 */
#include "halden/dsp/delay/DelayTaps.h"

#include "platform/Cpu.h"

#include <optional>

namespace Halden::DelayTaps
{
namespace
{
using TapLanes::AvxLanes;
using TapLanes::PortableLanes;
using OneDouble = TapLanes::OneLane<double>;

template <std::size_t lineCount>
using LinesOf = std::array<const DelayLine<float>*, lineCount>;

template <std::size_t lineCount>
using TapsOf = std::array<float*, lineCount>;

// Full lanes go first, then the leftover taps one by one through the same findTapAge and split, so
// both loops place a tap by one rule. With lanes of 4 and n of 10, taps 0 to 7 take two steps and
// taps 8 and 9 go singly.
template <typename Kernel>
KORVEX_INLINE void placeTapsOn (const float* values, double delay, double span, int* wholes, float* weights, int n)
{
    using Doubles = typename Kernel::Doubles;
    const auto delays = Doubles::set (delay), spans = Doubles::set (span);
    int tap = 0;

    for (; tap + Doubles::width <= n; tap += Doubles::width)
        Doubles::split (TapLanes::findTapAge<Doubles> (Doubles::load (values + tap), delays, spans), wholes + tap,
                        weights + tap);

    for (; tap < n; ++tap)
        OneDouble::split (TapLanes::findTapAge<OneDouble> (values[tap], delay, span), wholes + tap, weights + tap);
}

/** Where the whole ages from start on first leave the one there, or n. Checks a few at once, with no branch among
    them: a modulation's whole age lasts for many samples. */
KORVEX_INLINE int findEndOfWholeAge (const int* wholes, int start, int n)
{
    constexpr int group = 8;
    const int whole = wholes[start];
    int end = start + 1;

    for (; end + group <= n; end += group)
    {
        // Stays zero only if all eight ages equal the first one, since a differing bit in any of
        // them survives the or.
        int differences = 0;

        for (int i = 0; i < group; ++i)
            differences |= wholes[end + i] ^ whole;

        if (differences != 0)
            break;
    }

    // Finds the exact end within the group that stopped the loop, and covers a remainder too short
    // for a group. If ages 0 to 10 are equal and n is 17, the first group moves end from 1 to 9,
    // the second breaks off, and this loop stops at 11.
    while (end < n && wholes[end] == whole)
        ++end;

    return end;
}

/** The one whole age of the taps of n values where they all have one beyond a sample, as a modulation's mostly do
    through a stretch: the ages fall as the values rise, and the range of the values bounds them. */
template <typename Kernel>
KORVEX_INLINE std::optional<int> findOneWholeAge (const float* values, double delay, double span, int n)
{
    using Floats = typename Kernel::Floats;
    using OneFloat = TapLanes::OneLane<float>;
    // The first value seeds both bounds, so n must be at least 1. NaNs are gathered separately
    // because a minimum or maximum can lose one, and a single NaN rules out the shared age.
    auto least = Floats::set (values[0]), greatest = least, unordered = Floats::isNan (least);
    int tap = 0;

    for (; tap + Floats::width <= n; tap += Floats::width)
    {
        const auto some = Floats::load (values + tap);
        least = Floats::min (least, some);
        greatest = Floats::max (greatest, some);
        unordered = Floats::either (unordered, Floats::isNan (some));
    }

    std::array<float, Floats::width> leasts, greatests;
    Floats::store (least, leasts.data());
    Floats::store (greatest, greatests.data());
    float lowest = std::ranges::min (leasts), highest = std::ranges::max (greatests);
    bool isOrdered = ! Floats::isAny (unordered);

    for (; tap < n; ++tap)
    {
        lowest = std::min (lowest, values[tap]);
        highest = std::max (highest, values[tap]);
        isOrdered = isOrdered && ! OneFloat::isNan (values[tap]);
    }

    // The highest value gives the youngest age, the lowest the oldest. With a delay of 1000 and a
    // span of 100, values from 0.101 to 0.109 give ages from 989.9 down to 989.1, so the answer is
    // 989. Values from 0.095 to 0.105 give 990.5 down to 989.5, which straddle 990, so there is no
    // answer.
    const double youngest = TapLanes::moveTapBack<OneDouble> (highest, delay, span);
    const int whole = static_cast<int> (TapLanes::moveTapBack<OneDouble> (lowest, delay, span));
    return isOrdered && youngest > 1 && static_cast<int> (youngest) == whole ? std::optional (whole) : std::nullopt;
}

/** The weights of taps that all have this whole age beyond a sample, where findTapAge keeps every age as it moves. */
template <typename Kernel>
KORVEX_INLINE void placeWeightsOn (const float* values, double delay, double span, int whole, float* weights, int n)
{
    using Doubles = typename Kernel::Doubles;
    // With the whole age known, subtracting it replaces the split: an age of 989.4 less 989 leaves
    // a weight of 0.4 for the older sample.
    const auto delays = Doubles::set (delay), spans = Doubles::set (span), wholes = Doubles::set (whole);
    int tap = 0;

    for (; tap + Doubles::width <= n; tap += Doubles::width)
        Doubles::store (
            Doubles::sub (TapLanes::moveTapBack<Doubles> (Doubles::load (values + tap), delays, spans), wholes),
            weights + tap);

    for (; tap < n; ++tap)
        weights[tap] = static_cast<float> (TapLanes::moveTapBack<OneDouble> (values[tap], delay, span) - whole);
}

// n must lie between 1 and longestStretch, the size of the scratch arrays. The ages are placed
// once and used for each line, so the lines must share one delay.
template <typename Kernel, std::size_t lineCount>
KORVEX_INLINE void readMovingTapsOn (const float* values, double delay, double span, const LinesOf<lineCount>& lines,
                                     const TapsOf<lineCount>& taps, int n)
{
    std::array<int, longestStretch> wholes;
    std::array<float, longestStretch> weights;

    // Taps at one whole age are one run, whose weights are all that their ages give.
    if (const auto whole = findOneWholeAge<Kernel> (values, delay, span, n))
    {
        // With a whole age of 989 and n of 256, the oldest sample needed has the age 1245. The 257
        // samples from there reach down to age 989, the younger sample of the last tap.
        placeWeightsOn<Kernel> (values, delay, span, *whole, weights.data(), n);

        for (std::size_t line = 0; line < lineCount; ++line)
            readTapRun<Kernel> (lines[line]->findAgesAcrossEnd (*whole + n, n + 1), EachWeight { weights.data() },
                                StoreTaps { taps[line] }, n);

        return;
    }

    placeTapsOn<Kernel> (values, delay, span, wholes.data(), weights.data(), n);

    // The tap is read after the stretch's inputs: the older sample of the first tap of a run is of the age of its whole
    // part plus the inputs that came after that tap's own.
    for (int start = 0; start < n;)
    {
        const int end = findEndOfWholeAge (wholes.data(), start, n), count = end - start;
        // For a run that starts at tap 100 of 256 with a whole age of 990, this gives 990 + 156 =
        // 1146.
        const int oldest = wholes[static_cast<std::size_t> (start)] + n - start;

        for (std::size_t line = 0; line < lineCount; ++line)
            readTapRun<Kernel> (lines[line]->findAgesAcrossEnd (oldest, count + 1),
                                EachWeight { weights.data() + start }, StoreTaps { taps[line] + start }, count);

        start = end;
    }
}

// Neighbouring taps share a sample, so n taps need n + 1 of them. A weight of 0 leaves the younger
// sample, the one at the age itself.
template <typename Kernel>
KORVEX_INLINE void readStillTapsOn (const DelayLine<float>& line, int age, float weight, float* taps, int n)
{
    readTapRun<Kernel> (line.findAgesAcrossEnd (age + n, n + 1), OneWeight { weight }, StoreTaps { taps }, n);
}

// Reached only through the hasAvx2 check in placeTaps, as the AVX functions below are through
// those of their own callers.
KORVEX_TARGET_AVX_ONLY void placeTapsAvx (const float* values, double delay, double span, int* wholes, float* weights,
                                          int n)
{
    placeTapsOn<AvxLanes> (values, delay, span, wholes, weights, n);
}

void placeTapsPortable (const float* values, double delay, double span, int* wholes, float* weights, int n)
{
    placeTapsOn<PortableLanes> (values, delay, span, wholes, weights, n);
}

template <std::size_t lineCount>
KORVEX_TARGET_AVX_ONLY void readMovingTapsAvx (const float* values, double delay, double span,
                                               const LinesOf<lineCount>& lines, const TapsOf<lineCount>& taps, int n)
{
    readMovingTapsOn<AvxLanes> (values, delay, span, lines, taps, n);
}

template <std::size_t lineCount>
void readMovingTapsPortable (const float* values, double delay, double span, const LinesOf<lineCount>& lines,
                             const TapsOf<lineCount>& taps, int n)
{
    readMovingTapsOn<PortableLanes> (values, delay, span, lines, taps, n);
}

KORVEX_TARGET_AVX_ONLY void readStillTapsAvx (const DelayLine<float>& line, int age, float weight, float* taps, int n)
{
    readStillTapsOn<AvxLanes> (line, age, weight, taps, n);
}

void readStillTapsPortable (const DelayLine<float>& line, int age, float weight, float* taps, int n)
{
    readStillTapsOn<PortableLanes> (line, age, weight, taps, n);
}
} // namespace

// Takes the single-lane path that also serves the leftover taps in placeTapsOn.
double findTapAge (float value, double delay, double span)
{
    return TapLanes::findTapAge<OneDouble> (value, delay, span);
}

void placeTaps (const float* values, double delay, double span, int* wholes, float* weights, int n)
{
    (platform::hasAvx2() ? placeTapsAvx : placeTapsPortable) (values, delay, span, wholes, weights, n);
}

template <std::size_t lineCount>
void readMovingTaps (const float* values, double delay, double span, const LinesOf<lineCount>& lines,
                     const TapsOf<lineCount>& taps, int n)
{
    (platform::hasAvx2() ? readMovingTapsAvx<lineCount> : readMovingTapsPortable<lineCount>) (values, delay, span,
                                                                                              lines, taps, n);
}

// The template's body is in a source file, so callers can link only the line counts instantiated
// here.
template void readMovingTaps<1> (const float*, double, double, const LinesOf<1>&, const TapsOf<1>&, int);
template void readMovingTaps<2> (const float*, double, double, const LinesOf<2>&, const TapsOf<2>&, int);

void readStillTaps (const DelayLine<float>& line, int age, float weight, float* taps, int n)
{
    (platform::hasAvx2() ? readStillTapsAvx : readStillTapsPortable) (line, age, weight, taps, n);
}
} // namespace Halden::DelayTaps
