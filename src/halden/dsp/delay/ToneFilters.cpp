#include "halden/dsp/delay/ToneFilters.h"

#include <algorithm>
#include <array>
#include <emmintrin.h>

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
} // namespace

void ToneFilters::processPair (ToneFilters& left, ToneFilters& right, const float* inLeft, const float* inRight,
                               float* outLeft, float* outRight, int n)
{
    for (const auto* filter : { &left.highPass, &left.lowPass, &right.highPass, &right.lowPass })
    {
        if (! filter->isFullyWet())
        {
            left.process (inLeft, outLeft, n);
            right.process (inRight, outRight, n);
            return;
        }
    }

    MatchedBiquad::Pair lowPasses (left.lowPass, right.lowPass), highPasses (left.highPass, right.highPass);
    alignas (16) Pairs pairs;

    for (int done = 0; done < n; done += stretchLength)
    {
        const int count = std::min (stretchLength, n - done);
        widenToPairs (inLeft + done, inRight + done, pairs.data(), count);

        for (int i = 0; i < count; ++i)
            _mm_store_pd (&pairs[2 * (std::size_t) i],
                          highPasses.step (lowPasses.step (_mm_load_pd (&pairs[2 * (std::size_t) i]))));

        roundFromPairs (pairs.data(), outLeft + done, outRight + done, count);
    }
}
} // namespace Halden
