#include "halden/dsp/spectral/RealTransform.h"

#include "halden/dsp/FusedMultiplyAdd.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <cmath>
#include <immintrin.h>
#include <numbers>
#include <type_traits>

// The even and odd samples are transformed together, as the real and imaginary parts of one sequence. Their two
// spectra are the conjugate-symmetric and the antisymmetric part of its spectrum, and one butterfly joins them.

namespace Halden
{
namespace
{
struct SplitForm
{
    static constexpr std::ptrdiff_t binStride = 1;
    static constexpr double imaginarySign = 1;
};

struct PackedForm
{
    static constexpr std::ptrdiff_t binStride = 2;
    static constexpr double imaginarySign = -1;
};

template <typename C>
struct Plan
{
    ComplexFFT<C>& transform;
    const AlignedVector<C>&cosines, &sines;
    const AlignedVector<C>&mirroredCosines, &mirroredSines; // the twiddles in reverse order: cosines[half - 1 - i]
};

// The AVX2 kernel's passes for floats take eight bins and their eight mirrors at once: the mirrors' values are read and
// written in reverse, by one permutation each. Each bin takes the operations of the plain loops below in that kernel,
// with each product fused into the sum that follows it, so the bits stay the same.

KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 reversed (__m256 x)
{
    return _mm256_permutevar8x32_ps (x, _mm256_setr_epi32 (7, 6, 5, 4, 3, 2, 1, 0));
}

/** The four 64-bit quarters of a vector in the order 0, 2, 1, 3. */
KORVEX_TARGET_AVX2 KORVEX_INLINE __m256 swapInnerQuarters (__m256 x)
{
    return _mm256_castpd_ps (_mm256_permute4x64_pd (_mm256_castps_pd (x), _MM_SHUFFLE (3, 1, 2, 0)));
}

/** Takes the pairs eight at a time, and tells how many it took. */
KORVEX_TARGET_AVX2 std::ptrdiff_t takePairsInEights (const float* input, std::ptrdiff_t count, float* re, float* im)
{
    std::ptrdiff_t i = 0;

    for (; i + 8 <= count; i += 8)
    {
        const __m256 first = _mm256_loadu_ps (input + 2 * i), second = _mm256_loadu_ps (input + 2 * i + 8);
        // Each 128-bit lane gathers two pairs' values from each vector, and then the lanes trade their inner quarters.
        _mm256_storeu_ps (re + i, swapInnerQuarters (_mm256_shuffle_ps (first, second, _MM_SHUFFLE (2, 0, 2, 0))));
        _mm256_storeu_ps (im + i, swapInnerQuarters (_mm256_shuffle_ps (first, second, _MM_SHUFFLE (3, 1, 3, 1))));
    }

    return i;
}

struct EightBins
{
    __m256 re, im;
};

KORVEX_TARGET_AVX2 KORVEX_INLINE EightBins splitEight (__m256 evenRe, __m256 evenIm, __m256 oddRe, __m256 oddIm,
                                                       __m256 cosines, __m256 sines)
{
    const auto binRe = _mm256_fmadd_ps (sines, oddIm, _mm256_fmadd_ps (cosines, oddRe, evenRe));
    const auto binIm = _mm256_fnmadd_ps (oddRe, sines, _mm256_fmadd_ps (oddIm, cosines, evenIm));
    const auto half = _mm256_set1_ps (0.5f);
    return { _mm256_mul_ps (half, binRe), _mm256_mul_ps (half, binIm) };
}

/** The bins from 1 to half - 1 in the split form. */
KORVEX_TARGET_AVX2 void splitBinsInEights (Plan<float> plan, SplitArrays<float> z, float* re, float* im)
{
    const auto half = std::ssize (plan.cosines);
    const float *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const float *mirroredCosines = plan.mirroredCosines.data(), *mirroredSines = plan.mirroredSines.data();

    // The middle bin is its own mirror: both of its sums give the same bits.
    for (std::ptrdiff_t k = 1; k < half / 2; k += 8)
    {
        const auto mirror = half - k - 7; // where the mirrors of k + 7 down to k begin
        const auto zRe = _mm256_loadu_ps (z.re + k), zIm = _mm256_loadu_ps (z.im + k);
        const auto mirrorRe = reversed (_mm256_loadu_ps (z.re + mirror));
        const auto mirrorIm = reversed (_mm256_loadu_ps (z.im + mirror));
        const auto evenRe = _mm256_add_ps (zRe, mirrorRe), oddRe = _mm256_add_ps (zIm, mirrorIm);

        const auto bins = splitEight (evenRe, _mm256_sub_ps (zIm, mirrorIm), oddRe, _mm256_sub_ps (mirrorRe, zRe),
                                      _mm256_loadu_ps (cosines + k), _mm256_loadu_ps (sines + k));
        _mm256_storeu_ps (re + k, bins.re);
        _mm256_storeu_ps (im + k, bins.im);

        const auto mirrors =
            splitEight (evenRe, _mm256_sub_ps (mirrorIm, zIm), oddRe, _mm256_sub_ps (zRe, mirrorRe),
                        _mm256_loadu_ps (mirroredCosines + k - 1), _mm256_loadu_ps (mirroredSines + k - 1));
        _mm256_storeu_ps (re + mirror, reversed (mirrors.re));
        _mm256_storeu_ps (im + mirror, reversed (mirrors.im));
    }
}

KORVEX_TARGET_AVX2 KORVEX_INLINE EightBins mergeEight (__m256 sum, __m256 differenceIm, __m256 oddRe, __m256 oddIm,
                                                       __m256 cosines, __m256 sines)
{
    return { _mm256_fnmadd_ps (oddRe, sines, _mm256_fnmadd_ps (oddIm, cosines, sum)),
             _mm256_fnmadd_ps (oddIm, sines, _mm256_fmadd_ps (oddRe, cosines, differenceIm)) };
}

/** The entries from 1 to half - 1 of the half-size spectrum, from the split form. */
KORVEX_TARGET_AVX2 void mergeBinsInEights (Plan<float> plan, SplitArrays<float> z, const float* re, const float* im)
{
    const auto half = std::ssize (plan.cosines);
    const float *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const float *mirroredCosines = plan.mirroredCosines.data(), *mirroredSines = plan.mirroredSines.data();

    for (std::ptrdiff_t k = 1; k < half / 2; k += 8)
    {
        const auto mirror = half - k - 7;
        const auto binRe = _mm256_loadu_ps (re + k), binIm = _mm256_loadu_ps (im + k);
        const auto mirrorRe = reversed (_mm256_loadu_ps (re + mirror));
        const auto mirrorIm = reversed (_mm256_loadu_ps (im + mirror));
        const auto sum = _mm256_add_ps (binRe, mirrorRe), oddIm = _mm256_add_ps (binIm, mirrorIm);

        const auto bins = mergeEight (sum, _mm256_sub_ps (binIm, mirrorIm), _mm256_sub_ps (binRe, mirrorRe), oddIm,
                                      _mm256_loadu_ps (cosines + k), _mm256_loadu_ps (sines + k));
        _mm256_storeu_ps (z.re + k, bins.re);
        _mm256_storeu_ps (z.im + k, bins.im);

        const auto mirrors =
            mergeEight (sum, _mm256_sub_ps (mirrorIm, binIm), _mm256_sub_ps (mirrorRe, binRe), oddIm,
                        _mm256_loadu_ps (mirroredCosines + k - 1), _mm256_loadu_ps (mirroredSines + k - 1));
        _mm256_storeu_ps (z.re + mirror, reversed (mirrors.re));
        _mm256_storeu_ps (z.im + mirror, reversed (mirrors.im));
    }
}

struct SixteenSamples
{
    __m256 vectors[2];
};

/** Eight pairs as sixteen samples. */
KORVEX_TARGET_AVX2 KORVEX_INLINE SixteenSamples interleaveEight (const float* re, const float* im)
{
    const auto first = _mm256_loadu_ps (re), second = _mm256_loadu_ps (im);
    const auto low = _mm256_unpacklo_ps (first, second), high = _mm256_unpackhi_ps (first, second);
    return { _mm256_permute2f128_ps (low, high, 0x20), _mm256_permute2f128_ps (low, high, 0x31) };
}

/** scale times the count pairs from first, as samples to output, plus previous where adding. */
template <bool adding>
KORVEX_TARGET_AVX2 void givePairsInEights (SplitArrays<float> first, std::ptrdiff_t count, float scale,
                                           const float* previous, float* output)
{
    const auto scales = _mm256_set1_ps (scale);

    for (std::ptrdiff_t i = 0; i < count; i += 8)
    {
        const auto samples = interleaveEight (first.re + i, first.im + i);

        for (std::ptrdiff_t j = 0; j < 2; ++j)
        {
            const auto at = 2 * i + 8 * j;
            _mm256_storeu_ps (output + at,
                              adding ? _mm256_fmadd_ps (scales, samples.vectors[j], _mm256_loadu_ps (previous + at))
                                     : _mm256_mul_ps (scales, samples.vectors[j]));
        }
    }
}

/** A scaled sample plus the previous block's: in one rounding where both are of one precision and fused, as the AVX2
    kernel's passes in eights take each product and the sum that follows it. */
template <bool fused, typename C, typename T>
KORVEX_INLINE T scaledPlus (C scale, C value, T previous)
{
    if constexpr (std::is_same_v<C, T>)
        return multiplyAdd<fused> (scale, value, previous);
    else
        return static_cast<T> (scale * value) + previous;
}

/** The first count samples as pairs into the transform's input, with zeros after them. Tells whether the input's
    second half is zeros that the transform need not read. */
template <bool inEights, typename C, typename T>
KORVEX_INLINE bool takePairs (Plan<C> plan, const T* input, std::ptrdiff_t count)
{
    const auto half = std::ssize (plan.cosines);
    const auto pairs = plan.transform.getInput();
    const auto wholePairs = count / 2;
    std::ptrdiff_t i = 0;

    if constexpr (inEights)
        i = takePairsInEights (input, wholePairs, pairs.re, pairs.im);

    KORVEX_INDEPENDENT_ITERATIONS
    for (; i < wholePairs; ++i)
    {
        pairs.re[i] = input[2 * i];
        pairs.im[i] = input[2 * i + 1];
    }

    // A block of overlap-add, padded to twice its length, leaves the transform its zeros to skip.
    const bool isFirstHalf = count == half && half % 2 == 0;

    if (! isFirstHalf)
    {
        auto zerosFrom = wholePairs;

        if (count % 2 != 0)
        {
            pairs.re[zerosFrom] = input[count - 1];
            pairs.im[zerosFrom++] = 0;
        }

        std::fill (pairs.re + zerosFrom, pairs.re + half, C {});
        std::fill (pairs.im + zerosFrom, pairs.im + half, C {});
    }

    return isFirstHalf;
}

/** The bins from first to end of the half-size spectrum z, whose entry at half repeats the first. */
template <typename Form, bool fused, typename C, typename T>
KORVEX_INLINE void splitBins (Plan<C> plan, SplitArrays<C> z, std::ptrdiff_t first, std::ptrdiff_t end, T* re, T* im)
{
    const auto half = std::ssize (plan.cosines);
    const C *cosines = plan.cosines.data(), *sines = plan.sines.data();
    constexpr auto halfOfSign = static_cast<C> (0.5 * Form::imaginarySign);

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t k = first; k < end; ++k)
    {
        const C evenRe = z.re[k] + z.re[half - k], evenIm = z.im[k] - z.im[half - k];
        const C oddRe = z.im[k] + z.im[half - k], oddIm = z.re[half - k] - z.re[k];
        const C binRe = multiplyAdd<fused> (sines[k], oddIm, multiplyAdd<fused> (cosines[k], oddRe, evenRe));
        const C binIm = multiplyAdd<fused> (-sines[k], oddRe, multiplyAdd<fused> (cosines[k], oddIm, evenIm));
        re[k * Form::binStride] = static_cast<T> (static_cast<C> (0.5) * binRe);
        im[k * Form::binStride] = static_cast<T> (halfOfSign * binIm);
    }
}

/** The first count samples come from input, and zeros after them. fused: the AVX2 kernel's roundings. inEights: its
    passes for floats, which take eight bins and their mirrors at once. */
template <typename Form, bool fused = false, bool inEights = false, typename C, typename T>
KORVEX_INLINE void forward (Plan<C> plan, const T* input, std::ptrdiff_t count, T* re, T* im)
{
    const auto half = std::ssize (plan.cosines);
    const bool isFirstHalf = takePairs<inEights> (plan, input, count);
    const auto z = isFirstHalf ? plan.transform.forwardOfFirstHalf() : plan.transform.forward();
    z.re[half] = z.re[0];
    z.im[half] = z.im[0];

    if constexpr (inEights)
    {
        // The first bin's mirror is the outer one, which is formed apart.
        splitBins<Form, fused> (plan, z, 0, 1, re, im);
        splitBinsInEights (plan, z, re, im);
    }
    else
    {
        splitBins<Form, fused> (plan, z, 0, half, re, im);
    }

    re[half * Form::binStride] = static_cast<T> (z.re[0] - z.im[0]);
    im[0] = im[half * Form::binStride] = 0;
}

/** The signal goes to output, or with overlap: its first half plus previous to output, its second half to overlap
    (which may be previous). fused and inEights as for forward. */
template <typename Form, bool overlapping, bool fused = false, bool inEights = false, typename C, typename T>
KORVEX_INLINE void inverse (Plan<C> plan, T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    const auto half = std::ssize (plan.cosines);
    const C *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const auto z = plan.transform.getInput();
    constexpr auto sign = static_cast<C> (Form::imaginarySign);

    if constexpr (inEights)
    {
        mergeBinsInEights (plan, z, re, im);
    }
    else
    {
        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t k = 0; k < half; ++k)
        {
            const auto bin = k * Form::binStride, mirror = (half - k) * Form::binStride;
            const C binRe = re[bin], binIm = sign * static_cast<C> (im[bin]);
            const C mirrorRe = re[mirror], mirrorIm = sign * static_cast<C> (im[mirror]);
            const C oddRe = binRe - mirrorRe, oddIm = binIm + mirrorIm;
            z.re[k] = multiplyAdd<fused> (-sines[k], oddRe, multiplyAdd<fused> (-cosines[k], oddIm, binRe + mirrorRe));
            z.im[k] = multiplyAdd<fused> (-sines[k], oddIm, multiplyAdd<fused> (cosines[k], oddRe, binIm - mirrorIm));
        }
    }

    // Whatever imaginary parts the two outer bins were given do not count.
    const C dc = re[0], nyquist = re[half * Form::binStride];
    z.re[0] = dc + nyquist;
    z.im[0] = dc - nyquist;

    const auto pairs = plan.transform.inverse();
    const auto scale = static_cast<C> (0.5 / static_cast<double> (half));

    if constexpr (inEights && ! overlapping)
    {
        givePairsInEights<false> (pairs, half, scale, nullptr, output);
    }
    else if constexpr (inEights)
    {
        // All of previous is read before overlap is written.
        givePairsInEights<true> (pairs, half / 2, scale, previous, output);
        givePairsInEights<false> ({ pairs.re + half / 2, pairs.im + half / 2 }, half / 2, scale, nullptr, overlap);
    }
    else if constexpr (! overlapping)
    {
        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t i = 0; i < half; ++i)
        {
            output[2 * i] = static_cast<T> (scale * pairs.re[i]);
            output[2 * i + 1] = static_cast<T> (scale * pairs.im[i]);
        }
    }
    else if (half == 1)
    {
        output[0] = scaledPlus<fused> (scale, pairs.re[0], previous[0]);
        overlap[0] = static_cast<T> (scale * pairs.im[0]);
    }
    else
    {
        const auto firstHalf = half / 2;

        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t i = 0; i < firstHalf; ++i)
        {
            output[2 * i] = scaledPlus<fused> (scale, pairs.re[i], previous[2 * i]);
            output[2 * i + 1] = scaledPlus<fused> (scale, pairs.im[i], previous[2 * i + 1]);
        }

        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t i = 0; i < firstHalf; ++i)
        {
            overlap[2 * i] = static_cast<T> (scale * pairs.re[firstHalf + i]);
            overlap[2 * i + 1] = static_cast<T> (scale * pairs.im[firstHalf + i]);
        }
    }
}

/** The AVX2 kernel takes the passes of the split form in single precision eight bins at a time, for halves of at least
    sixteen values, which hold whole eights of bins and their mirrors. */
template <typename Form, typename C, typename T>
constexpr bool hasEights()
{
    return std::is_same_v<Form, SplitForm> && std::is_same_v<C, float> && std::is_same_v<T, float>;
}

constexpr std::ptrdiff_t leastHalfInEights = 16;

template <typename Form, typename C, typename T>
KORVEX_TARGET_AVX2 void forwardAvx2 (Plan<C> plan, const T* input, std::ptrdiff_t count, T* re, T* im)
{
    if constexpr (hasEights<Form, C, T>())
        if (std::ssize (plan.cosines) >= leastHalfInEights)
            return forward<Form, true, true> (plan, input, count, re, im);

    forward<Form, true> (plan, input, count, re, im);
}

template <typename Form, bool overlapping, typename C, typename T>
KORVEX_TARGET_AVX2 void inverseAvx2 (Plan<C> plan, T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    if constexpr (hasEights<Form, C, T>())
        if (std::ssize (plan.cosines) >= leastHalfInEights)
            return inverse<Form, overlapping, true, true> (plan, output, previous, overlap, re, im);

    inverse<Form, overlapping, true> (plan, output, previous, overlap, re, im);
}

template <typename Form, typename C, typename T>
void runForward (Plan<C> plan, const T* input, std::ptrdiff_t count, T* re, T* im)
{
    if (platform::hasAvx2())
        forwardAvx2<Form> (plan, input, count, re, im);
    else
        forward<Form> (plan, input, count, re, im);
}

template <typename Form, bool overlapping = false, typename C, typename T>
void runInverse (Plan<C> plan, T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    if (platform::hasAvx2())
        inverseAvx2<Form, overlapping> (plan, output, previous, overlap, re, im);
    else
        inverse<Form, overlapping> (plan, output, previous, overlap, re, im);
}
} // namespace

template <typename C>
void RealTransform<C>::setSize (std::size_t newSize)
{
    if (newSize == size)
        return;

    size = newSize;
    halfSizeTransform.setSize (static_cast<int> (size / 2));
    cosines.resize (size / 2);
    sines.resize (size / 2);
    mirroredCosines.resize (size / 2);
    mirroredSines.resize (size / 2);

    for (std::size_t k = 0; k < size / 2; ++k)
    {
        const double angle = 2 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (size);
        cosines[k] = static_cast<C> (std::cos (angle));
        sines[k] = static_cast<C> (std::sin (angle));
    }

    std::reverse_copy (cosines.begin(), cosines.end(), mirroredCosines.begin());
    std::reverse_copy (sines.begin(), sines.end(), mirroredSines.begin());
}

template <typename C>
template <typename T>
void RealTransform<C>::forwardSplit (const T* input, T* re, T* im)
{
    forwardSplitPadded (input, static_cast<int> (size), re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::forwardSplitPadded (const T* input, int count, T* re, T* im)
{
    runForward<SplitForm> (Plan<C> { halfSizeTransform, cosines, sines, mirroredCosines, mirroredSines }, input, count,
                           re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::forwardPacked (const T* input, T* packed)
{
    runForward<PackedForm> (Plan<C> { halfSizeTransform, cosines, sines, mirroredCosines, mirroredSines }, input,
                            std::ssize (cosines) * 2, packed, packed + 1);
}

template <typename C>
template <typename T>
void RealTransform<C>::inverseSplit (T* output, const T* re, const T* im)
{
    runInverse<SplitForm, false, C, T> (Plan<C> { halfSizeTransform, cosines, sines, mirroredCosines, mirroredSines },
                                        output, nullptr, nullptr, re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::inverseSplitOverlapping (T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    runInverse<SplitForm, true> (Plan<C> { halfSizeTransform, cosines, sines, mirroredCosines, mirroredSines }, output,
                                 previous, overlap, re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::inversePacked (T* output, const T* packed)
{
    runInverse<PackedForm, false, C, T> (Plan<C> { halfSizeTransform, cosines, sines, mirroredCosines, mirroredSines },
                                         output, nullptr, nullptr, packed, packed + 1);
}

template class RealTransform<float>;
template class RealTransform<double>;

template void RealTransform<double>::forwardSplit (const double*, double*, double*);
template void RealTransform<double>::forwardSplit (const float*, float*, float*);
template void RealTransform<double>::forwardPacked (const double*, double*);
template void RealTransform<double>::forwardPacked (const float*, float*);
template void RealTransform<double>::inverseSplit (double*, const double*, const double*);
template void RealTransform<double>::inverseSplit (float*, const float*, const float*);
template void RealTransform<double>::forwardSplitPadded (const double*, int, double*, double*);
template void RealTransform<double>::forwardSplitPadded (const float*, int, float*, float*);
template void RealTransform<double>::inverseSplitOverlapping (double*, const double*, double*, const double*,
                                                              const double*);
template void RealTransform<double>::inverseSplitOverlapping (float*, const float*, float*, const float*, const float*);
template void RealTransform<double>::inversePacked (float*, const float*);

template void RealTransform<float>::forwardSplit (const float*, float*, float*);
template void RealTransform<float>::inverseSplit (float*, const float*, const float*);
template void RealTransform<float>::forwardSplitPadded (const float*, int, float*, float*);
template void RealTransform<float>::inverseSplitOverlapping (float*, const float*, float*, const float*, const float*);
} // namespace Halden
