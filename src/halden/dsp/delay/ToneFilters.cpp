#include "halden/dsp/delay/ToneFilters.h"

#include <emmintrin.h>

namespace Halden
{
namespace
{
/** One section of both channels, the left in the low lane: the same operations as MatchedBiquad's, lane by lane. */
class SectionPair
{
public:
    SectionPair (MatchedBiquad& leftSection, MatchedBiquad& rightSection) : left (leftSection), right (rightSection)
    {
        const auto leftState = left.getState(), rightState = right.getState();
        x1 = _mm_set_pd (rightState.x1, leftState.x1);
        x2 = _mm_set_pd (rightState.x2, leftState.x2);
        y1 = _mm_set_pd (rightState.y1, leftState.y1);
        y2 = _mm_set_pd (rightState.y2, leftState.y2);
    }

    SectionPair (const SectionPair&) = delete;
    SectionPair& operator= (const SectionPair&) = delete;

    ~SectionPair()
    {
        left.setState ({ lane<0> (x1), lane<0> (x2), lane<0> (y1), lane<0> (y2) });
        right.setState ({ lane<1> (x1), lane<1> (x2), lane<1> (y1), lane<1> (y2) });
    }

    __m128d step (__m128d x)
    {
        const __m128d y = _mm_sub_pd (
            _mm_sub_pd (_mm_add_pd (_mm_add_pd (_mm_mul_pd (b0, x), _mm_mul_pd (b1, x1)), _mm_mul_pd (b2, x2)),
                        _mm_mul_pd (a2, y2)),
            _mm_mul_pd (a1, y1));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    template <int index>
    static double lane (__m128d v)
    {
        return _mm_cvtsd_f64 (index == 0 ? v : _mm_unpackhi_pd (v, v));
    }

    MatchedBiquad &left, &right;
    const __m128d b0 = _mm_set_pd (right.b0, left.b0), b1 = _mm_set_pd (right.b1, left.b1),
                  b2 = _mm_set_pd (right.b2, left.b2), a1 = _mm_set_pd (right.a1, left.a1),
                  a2 = _mm_set_pd (right.a2, left.a2);
    __m128d x1, x2, y1, y2;
};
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

    SectionPair lowPasses (left.lowPass, right.lowPass), highPasses (left.highPass, right.highPass);

    for (int i = 0; i < n; ++i)
    {
        const __m128d x = _mm_set_pd (static_cast<double> (inRight[i]), static_cast<double> (inLeft[i]));
        const __m128 y = _mm_cvtpd_ps (highPasses.step (lowPasses.step (x)));
        outLeft[i] = _mm_cvtss_f32 (y);
        outRight[i] = _mm_cvtss_f32 (_mm_shuffle_ps (y, y, 1));
    }
}
} // namespace Halden
