#include "halden/dsp/delay/ToneFilters.h"

#include "platform/Cpu.h"

#include <algorithm>
#include <array>
#include <immintrin.h>

namespace Halden
{
namespace
{
/** The two sides' samples go through the filters in stretches of pairs of doubles, the left in the low lane: the
    conversions then take four samples at a time, and the loop that runs the sections does only their sums. */
constexpr int stretchLength = 128;
using Pairs = std::array<double, 2 * stretchLength>;

void widenToPairs (const float* left, const float* right, double* pairs, int n)
{
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        const __m128 l = _mm_loadu_ps (left + i), r = _mm_loadu_ps (right + i);
        const __m128 first = _mm_unpacklo_ps (l, r), second = _mm_unpackhi_ps (l, r);
        _mm_store_pd (pairs + 2 * i, _mm_cvtps_pd (first));
        _mm_store_pd (pairs + 2 * i + 2, _mm_cvtps_pd (_mm_movehl_ps (first, first)));
        _mm_store_pd (pairs + 2 * i + 4, _mm_cvtps_pd (second));
        _mm_store_pd (pairs + 2 * i + 6, _mm_cvtps_pd (_mm_movehl_ps (second, second)));
    }

    for (; i < n; ++i)
    {
        pairs[2 * i] = static_cast<double> (left[i]);
        pairs[2 * i + 1] = static_cast<double> (right[i]);
    }
}

void roundFromPairs (const double* pairs, float* left, float* right, int n)
{
    int i = 0;

    for (; i + 2 <= n; i += 2)
    {
        const __m128 both =
            _mm_movelh_ps (_mm_cvtpd_ps (_mm_load_pd (pairs + 2 * i)), _mm_cvtpd_ps (_mm_load_pd (pairs + 2 * i + 2)));
        const __m128 sides = _mm_shuffle_ps (both, both, _MM_SHUFFLE (3, 1, 2, 0)); // left, left, right, right
        _mm_storel_pi (reinterpret_cast<__m64*> (left + i), sides);
        _mm_storeh_pi (reinterpret_cast<__m64*> (right + i), sides);
    }

    for (; i < n; ++i)
    {
        left[i] = static_cast<float> (pairs[2 * i]);
        right[i] = static_cast<float> (pairs[2 * i + 1]);
    }
}

/** A first section's output on its way to the second: rounded to float and back. */
__m128d handOn (__m128d once)
{
    return _mm_cvtps_pd (_mm_cvtpd_ps (once));
}

double handOn (double once)
{
    return static_cast<double> (static_cast<float> (once));
}

/** A step of two sections' lanes, in the kernel's arithmetic: each product and sum rounded, or each product fused
    into its sum. */
template <bool fused>
KORVEX_INLINE __m128d stepLanes (MatchedBiquad::Pair& sections, __m128d x)
{
    if constexpr (fused)
        return sections.stepFused (x);
    else
        return sections.step (x);
}

/** One section alone, in both lanes: the same sums as its lane beside another section. */
template <bool fused>
KORVEX_INLINE double stepAlone (MatchedBiquad& section, double x)
{
    MatchedBiquad::Pair both (section, section);
    return _mm_cvtsd_f64 (stepLanes<fused> (both, _mm_set1_pd (x)));
}

/** How many samples the second sections' lanes run behind the first ones'. A second section's step then takes an
    output that its first section made five recursions earlier, so that the rounding on the way and the step's sums
   overlap the recursions in between, and none of them waits for another. */
constexpr int secondLag = 5;

/** The left first section, the right first section, the left second and the right second (the delay's low-passes
    first, the reverb's high-passes), in the lanes of a vector from low to high. */
using FourSections = std::array<MatchedBiquad*, 4>;
using FourStates = std::array<MatchedBiquad::State, 4>;

__m128d loadSides (const float* left, const float* right, int i)
{
    return _mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)));
}

void storeSides (__m128d sides, float* left, float* right, int i)
{
    const __m128 rounded = _mm_cvtpd_ps (sides);
    left[i] = _mm_cvtss_f32 (rounded);
    right[i] = _mm_cvtss_f32 (_mm_shuffle_ps (rounded, rounded, 1));
}

template <typename Record>
KORVEX_TARGET_AVX_ONLY __m256d gatherLanes (const std::array<Record, 4>& records, double Record::*field)
{
    return _mm256_set_pd (records[3].*field, records[2].*field, records[1].*field, records[0].*field);
}

KORVEX_TARGET_AVX_ONLY __m256d gatherLanes (const FourSections& sections, double MatchedBiquad::*field)
{
    return _mm256_set_pd (sections[3]->*field, sections[2]->*field, sections[1]->*field, sections[0]->*field);
}

KORVEX_TARGET_AVX_ONLY void scatterLanes (__m256d lanes, FourStates& states, double MatchedBiquad::State::*field)
{
    std::array<double, 4> values;
    _mm256_storeu_pd (values.data(), lanes);

    for (std::size_t lane = 0; lane < states.size(); ++lane)
        states[lane].*field = values[lane];
}

KORVEX_TARGET_AVX_ONLY __m256d joinLanes (__m128d low, __m128d high)
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (low), high, 1);
}

KORVEX_TARGET_AVX_ONLY __m128d lowLanes (__m256d lanes)
{
    return _mm256_castpd256_pd128 (lanes);
}

KORVEX_TARGET_AVX_ONLY __m128d highLanes (__m256d lanes)
{
    return _mm256_extractf128_pd (lanes, 1);
}

/** A block longer than the lag: the first sections take its first samples alone, then all four sections run in one
    vector, and last the second sections take the first ones' outputs that are left. Each lane has its section's sums in
    their order, with each product fused into its sum, as the fastest kernel's other steps do. */
KORVEX_TARGET_AVX2 void filterInFourLanes (const FourSections& sections, const float* inLeft, const float* inRight,
                                           float* outLeft, float* outRight, int n)
{
    // The last outputs, oldest first: the newest two are the sections' y2 and y1, and the low lanes of all hold the
    // first sections' outputs that wait for the second ones.
    __m256d recent[secondLag] {};
    {
        MatchedBiquad::Pair firsts (*sections[0], *sections[1]);

        for (int i = 0; i < secondLag; ++i)
            recent[i] = _mm256_castpd128_pd256 (firsts.stepFused (loadSides (inLeft, inRight, i)));
    }

    const __m256d b0 = gatherLanes (sections, &MatchedBiquad::b0), b1 = gatherLanes (sections, &MatchedBiquad::b1),
                  b2 = gatherLanes (sections, &MatchedBiquad::b2), a1 = gatherLanes (sections, &MatchedBiquad::a1),
                  a2 = gatherLanes (sections, &MatchedBiquad::a2);

    FourStates states;
    std::ranges::transform (sections, states.begin(),
                            [] (const MatchedBiquad* section) { return section->getState(); });
    __m256d x1 = gatherLanes (states, &MatchedBiquad::State::x1), x2 = gatherLanes (states, &MatchedBiquad::State::x2);
    recent[secondLag - 1] = gatherLanes (states, &MatchedBiquad::State::y1);
    recent[secondLag - 2] = gatherLanes (states, &MatchedBiquad::State::y2);

    for (int i = secondLag; i < n; ++i)
    {
        const __m256d y1 = recent[secondLag - 1], y2 = recent[secondLag - 2];
        const __m256d x = joinLanes (loadSides (inLeft, inRight, i), handOn (lowLanes (recent[0])));
        const __m256d y = _mm256_fnmadd_pd (
            a1, y1,
            _mm256_fnmadd_pd (a2, y2, _mm256_fmadd_pd (b2, x2, _mm256_fmadd_pd (b1, x1, _mm256_mul_pd (b0, x)))));
        x2 = x1;
        x1 = x;
        for (int k = 0; k + 1 < secondLag; ++k)
            recent[k] = recent[k + 1];

        recent[secondLag - 1] = y;
        storeSides (highLanes (y), outLeft, outRight, i - secondLag);
    }

    scatterLanes (x1, states, &MatchedBiquad::State::x1);
    scatterLanes (x2, states, &MatchedBiquad::State::x2);
    scatterLanes (recent[secondLag - 1], states, &MatchedBiquad::State::y1);
    scatterLanes (recent[secondLag - 2], states, &MatchedBiquad::State::y2);

    for (std::size_t lane = 0; lane < sections.size(); ++lane)
        sections[lane]->setState (states[lane]);

    MatchedBiquad::Pair seconds (*sections[2], *sections[3]);

    for (int k = 0; k < secondLag; ++k)
        storeSides (seconds.stepFused (handOn (lowLanes (recent[k]))), outLeft, outRight, n - secondLag + k);
}

/** In stretches: both sides widened to pairs, each pair through both first sections and then both second ones in two
    lanes, and the pairs rounded back. */
template <bool fused>
KORVEX_INLINE void filterPairs (const FourSections& sections, const float* inLeft, const float* inRight, float* outLeft,
                                float* outRight, int n)
{
    MatchedBiquad::Pair firsts (*sections[0], *sections[1]), seconds (*sections[2], *sections[3]);
    alignas (16) Pairs pairs;

    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        widenToPairs (inLeft + done, inRight + done, pairs.data(), count);

        for (std::size_t i = 0; i < (std::size_t) count; ++i)
        {
            const __m128d x = _mm_load_pd (&pairs[2 * i]);
            _mm_store_pd (&pairs[2 * i], stepLanes<fused> (seconds, handOn (stepLanes<fused> (firsts, x))));
        }

        roundFromPairs (pairs.data(), outLeft + done, outRight + done, count);
    }
}

/** One side in place of two: its first section in the low lane and its second in the high lane, which runs the lag
    behind; the first section takes the first samples alone, and the second the last ones. A block no longer than the
    lag goes through each section in turn, sample by sample. */
template <bool fused>
KORVEX_INLINE void filterOneSide (MatchedBiquad& first, MatchedBiquad& second, const float* input, float* output, int n)
{
    if (n <= secondLag)
    {
        for (int i = 0; i < n; ++i)
            output[i] = static_cast<float> (
                stepAlone<fused> (second, handOn (stepAlone<fused> (first, static_cast<double> (input[i])))));

        return;
    }

    // The low lanes of the last outputs, oldest first, hold the first section's outputs that wait for the second.
    __m128d waiting[secondLag];

    for (int i = 0; i < secondLag; ++i)
        waiting[i] = _mm_set_sd (stepAlone<fused> (first, static_cast<double> (input[i])));

    {
        MatchedBiquad::Pair sections (first, second);

        for (int i = secondLag; i < n; ++i)
        {
            const __m128d y = stepLanes<fused> (
                sections, _mm_unpacklo_pd (_mm_set_sd (static_cast<double> (input[i])), handOn (waiting[0])));

            for (int k = 0; k + 1 < secondLag; ++k)
                waiting[k] = waiting[k + 1];

            waiting[secondLag - 1] = y;
            output[i - secondLag] = static_cast<float> (_mm_cvtsd_f64 (_mm_unpackhi_pd (y, y)));
        }
    }

    for (int k = 0; k < secondLag; ++k)
        output[n - secondLag + k] = static_cast<float> (stepAlone<fused> (second, handOn (_mm_cvtsd_f64 (waiting[k]))));
}

void filterOneSidePortable (MatchedBiquad& first, MatchedBiquad& second, const float* input, float* output, int n)
{
    filterOneSide<false> (first, second, input, output, n);
}

KORVEX_TARGET_AVX2 void filterOneSideFused (MatchedBiquad& first, MatchedBiquad& second, const float* input,
                                            float* output, int n)
{
    filterOneSide<true> (first, second, input, output, n);
}

void filterInTwoLanes (const FourSections& sections, const float* inLeft, const float* inRight, float* outLeft,
                       float* outRight, int n)
{
    filterPairs<false> (sections, inLeft, inRight, outLeft, outRight, n);
}

KORVEX_TARGET_AVX2 void filterInTwoLanesFused (const FourSections& sections, const float* inLeft, const float* inRight,
                                               float* outLeft, float* outRight, int n)
{
    filterPairs<true> (sections, inLeft, inRight, outLeft, outRight, n);
}
} // namespace

void ToneFilters::process (const float* input, float* output, int n)
{
    (platform::hasAvx2() ? filterOneSideFused : filterOneSidePortable) (getFirst(), getSecond(), input, output, n);
}

void ToneFilters::processPair (ToneFilters& left, ToneFilters& right, const float* inLeft, const float* inRight,
                               float* outLeft, float* outRight, int n)
{
    const FourSections sections { &left.getFirst(), &right.getFirst(), &left.getSecond(), &right.getSecond() };

    if (! platform::hasAvx2())
        filterInTwoLanes (sections, inLeft, inRight, outLeft, outRight, n);
    else if (n > secondLag)
        filterInFourLanes (sections, inLeft, inRight, outLeft, outRight, n);
    else
        filterInTwoLanesFused (sections, inLeft, inRight, outLeft, outRight, n);
}
} // namespace Halden
