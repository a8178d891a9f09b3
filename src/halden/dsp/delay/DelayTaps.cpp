#include "halden/dsp/delay/DelayTaps.h"

#include "halden/dsp/delay/TapLanes.h"
#include "platform/Cpu.h"

#include <immintrin.h>

#include <optional>

namespace Halden::DelayTaps
{
namespace
{
using namespace TapLanes;
using TapLanes::findTapAge;
using OneDouble = OneLane<double>;
using OneFloat = OneLane<float>;

/** The taps of n values, n being up to longest. */
template <int longest>
KORVEX_INLINE void placeTapsOf (const float* values, double delay, double span, int* wholes, float* weights, int n)
{
    std::array<double, longest> ages;

    for (std::size_t i = 0; i < static_cast<std::size_t> (n); ++i)
        ages[i] = findTapAge<OneDouble> (values[i], delay, span);

    for (std::size_t i = 0; i < static_cast<std::size_t> (n); ++i)
    {
        const int whole = static_cast<int> (ages[i]);
        wholes[i] = whole;
        weights[i] = static_cast<float> (ages[i] - whole);
    }
}

// The same loops on wider registers, without fused multiply-adds, which would round otherwise.
KORVEX_TARGET_AVX_ONLY void placeTapsAvx (const float* values, double delay, double span, int* wholes, float* weights,
                                          int n)
{
    placeTapsOf<longestStretch> (values, delay, span, wholes, weights, n);
}

/** The taps at one whole age, between each sample and the next younger one, which is the newer of its pair. */
KORVEX_INLINE void interpolateStill (const float* samples, float* taps, int n)
{
    KORVEX_INDEPENDENT_ITERATIONS
    for (int i = 0; i < n; ++i)
        taps[i] = interpolate<OneFloat> (samples[i + 1], samples[i], 0);
}

KORVEX_TARGET_AVX_ONLY void interpolateStillAvx (const float* samples, float* taps, int n)
{
    interpolateStill (samples, taps, n);
}

/** The whole part of the age that placeTaps gives for a value. */
KORVEX_INLINE int findWholeTapAge (float value, double delay, double span)
{
    return static_cast<int> (findTapAge<OneDouble> (value, delay, span));
}

/** The least and the greatest of n values, unless one is not a number. */
KORVEX_TARGET_AVX_ONLY inline std::optional<std::pair<float, float>> findRangeAvx (const float* values, int n)
{
    __m256 least = _mm256_set1_ps (values[0]), greatest = least, unordered = _mm256_setzero_ps();
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        const __m256 eight = _mm256_loadu_ps (values + i);
        least = _mm256_min_ps (least, eight);
        greatest = _mm256_max_ps (greatest, eight);
        unordered = _mm256_or_ps (unordered, _mm256_cmp_ps (eight, eight, _CMP_UNORD_Q));
    }

    std::array<float, 8> leasts, greatests;
    _mm256_storeu_ps (leasts.data(), least);
    _mm256_storeu_ps (greatests.data(), greatest);
    auto range = std::pair (std::ranges::min (leasts), std::ranges::max (greatests));
    bool isOrdered = _mm256_movemask_ps (unordered) == 0;

    for (; i < n; ++i)
    {
        range = { std::min (range.first, values[i]), std::max (range.second, values[i]) };
        isOrdered = isOrdered && ! std::isnan (values[i]);
    }

    return isOrdered ? std::optional (range) : std::nullopt;
}

/** What placeTaps gives for four values. */
KORVEX_TARGET_AVX_ONLY inline void placeFourTapsAvx (const float* values, __m256d delays, __m256d spans,
                                                     __m128i& wholes, __m128& weights)
{
    const __m256d ages = findTapAge<FourDoubles> (_mm256_cvtps_pd (_mm_loadu_ps (values)), delays, spans);

    wholes = _mm256_cvttpd_epi32 (ages);
    weights = _mm256_cvtpd_ps (_mm256_sub_pd (ages, _mm256_round_pd (ages, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC)));
}

template <std::size_t lineCount>
using LinesOf = std::array<const DelayLine<float>*, lineCount>;

template <std::size_t lineCount>
using TapsOf = std::array<float*, lineCount>;

/** Where the taps of a stretch read each line: its samples from the age oldest + n down to youngest, in one piece. */
template <std::size_t lineCount>
struct TapWindows
{
    std::array<const float*, lineCount> samples;
    int oldest, youngest;
};

/** The taps of n modulator values, eight at a time: a group whose taps keep one whole age in the windows, as a
    modulation's mostly do, reads a run of each window; the others are read tap by tap. */
template <std::size_t lineCount>
KORVEX_TARGET_AVX_ONLY void readTapGroupsAvx (const float* values, double delay, double span,
                                              const LinesOf<lineCount>& lines, const TapWindows<lineCount>& windows,
                                              const TapsOf<lineCount>& taps, int n)
{
    constexpr int group = 8;
    const __m256d delays = _mm256_set1_pd (delay), spans = _mm256_set1_pd (span);
    std::array<int, group> wholes;
    std::array<float, group> weights;
    int start = 0;

    for (; start + group <= n; start += group)
    {
        __m128i firstWholes, lastWholes;
        __m128 firstWeights, lastWeights;
        placeFourTapsAvx (values + start, delays, spans, firstWholes, firstWeights);
        placeFourTapsAvx (values + start + 4, delays, spans, lastWholes, lastWeights);
        const __m256 weightsOfGroup = _mm256_insertf128_ps (_mm256_castps128_ps256 (firstWeights), lastWeights, 1);

        const __m128i firstWhole = _mm_shuffle_epi32 (firstWholes, 0);
        const bool isOneWholeAge = _mm_movemask_epi8 (_mm_and_si128 (_mm_cmpeq_epi32 (firstWholes, firstWhole),
                                                                     _mm_cmpeq_epi32 (lastWholes, firstWhole)))
                                   == 0xffff;
        const int whole = _mm_cvtsi128_si32 (firstWholes);

        if (isOneWholeAge && whole >= windows.youngest && whole <= windows.oldest)
        {
            // The older sample of the group's first tap, and after it the newer ones of each tap in turn.
            for (std::size_t line = 0; line < lineCount; ++line)
            {
                const float* const run = windows.samples[line] + (windows.oldest - whole + start);
                _mm256_storeu_ps (taps[line] + start, interpolate<EightFloats> (_mm256_loadu_ps (run + 1),
                                                                                _mm256_loadu_ps (run), weightsOfGroup));
            }

            continue;
        }

        _mm_storeu_si128 (reinterpret_cast<__m128i*> (wholes.data()), firstWholes);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (wholes.data() + 4), lastWholes);
        _mm256_storeu_ps (weights.data(), weightsOfGroup);

        for (std::size_t line = 0; line < lineCount; ++line)
            for (int i = 0; i < group; ++i)
                taps[line][start + i] = lines[line]->readInterpolated (wholes[(std::size_t) i] + n - 1 - (start + i),
                                                                       weights[(std::size_t) i]);
    }

    const int rest = n - start;
    placeTapsOf<group> (values + start, delay, span, wholes.data(), weights.data(), rest);

    for (std::size_t line = 0; line < lineCount; ++line)
        for (int i = 0; i < rest; ++i)
            taps[line][start + i] =
                lines[line]->readInterpolated (wholes[(std::size_t) i] + rest - 1 - i, weights[(std::size_t) i]);
}

/** The same where every tap keeps the one whole age of the windows, beyond a sample: the weight of each is what its
    age has beyond that. */
template <std::size_t lineCount>
KORVEX_TARGET_AVX_ONLY void readTapsAtOneWholeAgeAvx (const float* values, double delay, double span,
                                                      const TapWindows<lineCount>& windows,
                                                      const TapsOf<lineCount>& taps, int n)
{
    const __m256d delays = _mm256_set1_pd (delay), spans = _mm256_set1_pd (span);
    const __m256d wholes = _mm256_set1_pd (windows.oldest);
    const auto weightsOf = [&] (const float* four) KORVEX_TARGET_AVX_ONLY
    {
        const __m256d ages =
            findTapAge<FourDoubles, AgeRange::beyondOne> (_mm256_cvtps_pd (_mm_loadu_ps (four)), delays, spans);
        return _mm256_cvtpd_ps (_mm256_sub_pd (ages, wholes));
    };
    int start = 0;

    // The older sample of each tap, and after it the newer one.
    for (; start + 8 <= n; start += 8)
    {
        const __m256 weights = _mm256_insertf128_ps (_mm256_castps128_ps256 (weightsOf (values + start)),
                                                     weightsOf (values + start + 4), 1);

        for (std::size_t line = 0; line < lineCount; ++line)
        {
            const float* const run = windows.samples[line] + start;
            _mm256_storeu_ps (taps[line] + start,
                              interpolate<EightFloats> (_mm256_loadu_ps (run + 1), _mm256_loadu_ps (run), weights));
        }
    }

    for (; start < n; ++start)
    {
        const auto weight = static_cast<float> (findTapAge<OneDouble, AgeRange::beyondOne> (values[start], delay, span)
                                                - windows.oldest);

        for (std::size_t line = 0; line < lineCount; ++line)
        {
            const float* const run = windows.samples[line] + start;
            taps[line][start] = interpolate<OneFloat> (run[1], run[0], weight);
        }
    }
}

/** The taps of n modulator values on lines of the same delay, after each took n inputs, oldest first: the same as
    placeTaps and each line's interpolated reads, in one pass. The taps read a window of each ring, in one piece there
    or copied. */
template <std::size_t lineCount, int longest>
KORVEX_TARGET_AVX_ONLY void readTapsAvx (const float* values, double delay, double span,
                                         const LinesOf<lineCount>& lines, const TapsOf<lineCount>& taps, int n)
{
    // The whole ages fall as the values rise, and lie beyond a sample unless some may be kept at one or at the delay.
    const auto range = findRangeAvx (values, n);
    const auto [least, greatest] = range.value_or (std::pair (0.0f, 0.0f));
    const bool isBeyondOne = range && findTapAge<OneDouble, AgeRange::beyondOne> (greatest, delay, span) > 1;
    TapWindows<lineCount> windows { {}, findWholeTapAge (least, delay, span), findWholeTapAge (greatest, delay, span) };

    if (! isBeyondOne)
        windows = { {}, std::max (windows.oldest, static_cast<int> (delay)), 1 };

    // A window that crosses the ring's end is copied; one too long for that is left empty, and no group reads it.
    constexpr int longestWindow = longest + 256;
    const int windowLength = windows.oldest + n - windows.youngest + 1;
    bool hasWindows = windows.youngest <= windows.oldest && windowLength <= longestWindow;
    std::array<std::array<float, longestWindow>, lineCount> copies;

    for (const auto* line : lines)
        hasWindows = hasWindows && windows.oldest + n <= line->getRingSize();

    if (! hasWindows)
        windows = { {}, 0, 1 };

    for (std::size_t line = 0; hasWindows && line < lineCount; ++line)
    {
        windows.samples[line] = lines[line]->findAges (windows.oldest + n, windowLength);

        if (windows.samples[line] == nullptr)
        {
            lines[line]->copyOut (windows.oldest + n, copies[line].data(), windowLength);
            windows.samples[line] = copies[line].data();
        }
    }

    if (isBeyondOne && hasWindows && windows.oldest == windows.youngest)
        return readTapsAtOneWholeAgeAvx<lineCount> (values, delay, span, windows, taps, n);

    readTapGroupsAvx<lineCount> (values, delay, span, lines, windows, taps, n);
}
} // namespace

double findTapAge (float value, double delay, double span)
{
    return TapLanes::findTapAge<OneDouble> (value, delay, span);
}

void placeTaps (const float* values, double delay, double span, int* wholes, float* weights, int n)
{
    (platform::hasAvx2() ? placeTapsAvx : placeTapsOf<longestStretch>) (values, delay, span, wholes, weights, n);
}

template <std::size_t lineCount>
void readMovingTaps (const float* values, double delay, double span,
                     const std::array<const DelayLine<float>*, lineCount>& lines,
                     const std::array<float*, lineCount>& taps, int n)
{
    if (platform::hasAvx2())
        return readTapsAvx<lineCount, longestStretch> (values, delay, span, lines, taps, n);

    std::array<int, longestStretch> wholes;
    std::array<float, longestStretch> weights;
    placeTapsOf<longestStretch> (values, delay, span, wholes.data(), weights.data(), n);

    for (std::size_t line = 0; line < lineCount; ++line)
        lines[line]->readInterpolatedRun (wholes.data(), weights.data(), taps[line], n);
}

template void readMovingTaps<1> (const float*, double, double, const std::array<const DelayLine<float>*, 1>&,
                                 const std::array<float*, 1>&, int);
template void readMovingTaps<2> (const float*, double, double, const std::array<const DelayLine<float>*, 2>&,
                                 const std::array<float*, 2>&, int);

void readStillTaps (const DelayLine<float>& line, int age, float* taps, int n)
{
    // The oldest tap's older sample is the first of those that the taps read, where they lie in one piece.
    const float* const samples = line.findAges (age + n, n + 1);

    if (samples == nullptr)
        return line.readInterpolatedRun (age, 0, taps, n);

    (platform::hasAvx2() ? interpolateStillAvx : interpolateStill) (samples, taps, n);
}
} // namespace Halden::DelayTaps
