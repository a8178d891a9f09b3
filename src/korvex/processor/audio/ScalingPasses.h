#pragma once

#include "platform/Cpu.h"

#include <immintrin.h>

#include <cmath>

/** The gains' passes over a channel: each reads samples in its own precision, and the scaling step multiplies them by
    a gain and hands them back to it to write, keeping whether some result lies outside a bound or is not a number. */

/** destination = gain * source rounded to float, as a conversion to float and scaling in place would give. */
struct NarrowingPass
{
    const double* source;
    float* destination;

    KORVEX_INLINE __m128 readFour (int i) const
    {
        return _mm_movelh_ps (_mm_cvtpd_ps (_mm_loadu_pd (source + i)), _mm_cvtpd_ps (_mm_loadu_pd (source + i + 2)));
    }

    float read (int i) const { return static_cast<float> (source[i]); }
    KORVEX_INLINE void writeFour (int i, __m128 four) const { _mm_storeu_ps (destination + i, four); }
    void write (int i, float sample) const { destination[i] = sample; }
};

struct NarrowingPassAvx2 : NarrowingPass
{
    KORVEX_TARGET_AVX2 __m128 readFour (int i) const { return _mm256_cvtpd_ps (_mm256_loadu_pd (source + i)); }
};

/** copy = gain * source, and the same widened to double in wide: the input's scaling, the meters' copy and the engine's
    conversion in one pass. */
struct WideningPass
{
    const float* source;
    float* copy;
    double* wide;

    KORVEX_INLINE __m128 readFour (int i) const { return _mm_loadu_ps (source + i); }
    float read (int i) const { return source[i]; }

    KORVEX_INLINE void writeFour (int i, __m128 four) const
    {
        _mm_storeu_ps (copy + i, four);
        _mm_storeu_pd (wide + i, _mm_cvtps_pd (four));
        _mm_storeu_pd (wide + i + 2, _mm_cvtps_pd (_mm_movehl_ps (four, four)));
    }

    void write (int i, float sample) const
    {
        copy[i] = sample;
        wide[i] = sample;
    }
};

struct WideningPassAvx2 : WideningPass
{
    KORVEX_TARGET_AVX2 void writeFour (int i, __m128 four) const
    {
        _mm_storeu_ps (copy + i, four);
        _mm256_storeu_pd (wide + i, _mm256_cvtps_pd (four));
    }
};

/** Scales what passes read by a gain and hands the results back to them to write, four samples at a time or one, in
    any order; isOutside tells whether some result so far lay outside the bound or was not a number. Inlined into the
    loop that runs it, which may do other work beside. */
class ScalingStep
{
public:
    KORVEX_INLINE ScalingStep (float gainToApply, float boundToCheck)
        : gain (gainToApply),
          bound (boundToCheck),
          gains (_mm_set1_ps (gainToApply)),
          bounds (_mm_set1_ps (boundToCheck)),
          outside (_mm_setzero_ps())
    {
    }

    template <typename Pass>
    KORVEX_INLINE void scaleFour (const Pass& pass, int i)
    {
        const auto scaled = _mm_mul_ps (pass.readFour (i), gains);
        pass.writeFour (i, scaled);
        outside = _mm_or_ps (outside, _mm_cmpnle_ps (_mm_andnot_ps (_mm_set1_ps (-0.0f), scaled), bounds));
    }

    template <typename Pass>
    KORVEX_INLINE void scale (const Pass& pass, int i)
    {
        const float scaled = pass.read (i) * gain;
        pass.write (i, scaled);
        isOneOutside = isOneOutside || ! (std::abs (scaled) <= bound);
    }

    KORVEX_INLINE bool isOutside() const { return isOneOutside || _mm_movemask_ps (outside) != 0; }

private:
    const float gain, bound;
    const __m128 gains, bounds;
    __m128 outside;
    bool isOneOutside = false;
};
