#include "halden/dsp/delay/ToneFilters.h"

#include <emmintrin.h>

namespace Halden
{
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

    for (int i = 0; i < n; ++i)
    {
        const __m128d x = _mm_set_pd (static_cast<double> (inRight[i]), static_cast<double> (inLeft[i]));
        const __m128 y = _mm_cvtpd_ps (highPasses.step (lowPasses.step (x)));
        outLeft[i] = _mm_cvtss_f32 (y);
        outRight[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
    }
}
} // namespace Halden
