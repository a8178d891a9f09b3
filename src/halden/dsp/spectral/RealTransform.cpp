#include "halden/dsp/spectral/RealTransform.h"

#include "platform/Cpu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
};

/** The first count samples come from input, and zeros after them. */
template <typename Form, typename C, typename T>
KORVEX_INLINE void forward (Plan<C> plan, const T* input, std::ptrdiff_t count, T* re, T* im)
{
    const auto half = std::ssize (plan.cosines);
    const C *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const auto pairs = plan.transform.getInput();
    const auto wholePairs = count / 2;

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t i = 0; i < wholePairs; ++i)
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

    const auto z = isFirstHalf ? plan.transform.forwardOfFirstHalf() : plan.transform.forward();
    z.re[half] = z.re[0];
    z.im[half] = z.im[0];

    constexpr auto halfOfSign = static_cast<C> (0.5 * Form::imaginarySign);

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t k = 0; k < half; ++k)
    {
        const C evenRe = z.re[k] + z.re[half - k], evenIm = z.im[k] - z.im[half - k];
        const C oddRe = z.im[k] + z.im[half - k], oddIm = z.re[half - k] - z.re[k];
        const C binRe = evenRe + cosines[k] * oddRe + sines[k] * oddIm;
        const C binIm = evenIm + cosines[k] * oddIm - sines[k] * oddRe;
        re[k * Form::binStride] = static_cast<T> (static_cast<C> (0.5) * binRe);
        im[k * Form::binStride] = static_cast<T> (halfOfSign * binIm);
    }

    re[half * Form::binStride] = static_cast<T> (z.re[0] - z.im[0]);
    im[0] = im[half * Form::binStride] = 0;
}

/** The signal goes to output, or with overlap: its first half plus previous to output, its second half to overlap
    (which may be previous). */
template <typename Form, bool overlapping, typename C, typename T>
KORVEX_INLINE void inverse (Plan<C> plan, T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    const auto half = std::ssize (plan.cosines);
    const C *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const auto z = plan.transform.getInput();
    constexpr auto sign = static_cast<C> (Form::imaginarySign);

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t k = 0; k < half; ++k)
    {
        const auto bin = k * Form::binStride, mirror = (half - k) * Form::binStride;
        const C binRe = re[bin], binIm = sign * static_cast<C> (im[bin]);
        const C mirrorRe = re[mirror], mirrorIm = sign * static_cast<C> (im[mirror]);
        const C oddRe = binRe - mirrorRe, oddIm = binIm + mirrorIm;
        z.re[k] = binRe + mirrorRe - cosines[k] * oddIm - sines[k] * oddRe;
        z.im[k] = binIm - mirrorIm + cosines[k] * oddRe - sines[k] * oddIm;
    }

    // Whatever imaginary parts the two outer bins were given do not count.
    const C dc = re[0], nyquist = re[half * Form::binStride];
    z.re[0] = dc + nyquist;
    z.im[0] = dc - nyquist;

    const auto pairs = plan.transform.inverse();
    const auto scale = static_cast<C> (0.5 / static_cast<double> (half));

    if constexpr (! overlapping)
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
        output[0] = static_cast<T> (scale * pairs.re[0]) + previous[0];
        overlap[0] = static_cast<T> (scale * pairs.im[0]);
    }
    else
    {
        // All of previous is read before overlap is written.
        const auto firstHalf = half / 2;

        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t i = 0; i < firstHalf; ++i)
        {
            output[2 * i] = static_cast<T> (scale * pairs.re[i]) + previous[2 * i];
            output[2 * i + 1] = static_cast<T> (scale * pairs.im[i]) + previous[2 * i + 1];
        }

        KORVEX_INDEPENDENT_ITERATIONS
        for (std::ptrdiff_t i = 0; i < firstHalf; ++i)
        {
            overlap[2 * i] = static_cast<T> (scale * pairs.re[firstHalf + i]);
            overlap[2 * i + 1] = static_cast<T> (scale * pairs.im[firstHalf + i]);
        }
    }
}

template <typename Form, typename C, typename T>
KORVEX_TARGET_AVX2 void forwardAvx2 (Plan<C> plan, const T* input, std::ptrdiff_t count, T* re, T* im)
{
    forward<Form> (plan, input, count, re, im);
}

template <typename Form, bool overlapping, typename C, typename T>
KORVEX_TARGET_AVX2 void inverseAvx2 (Plan<C> plan, T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    inverse<Form, overlapping> (plan, output, previous, overlap, re, im);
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

    for (std::size_t k = 0; k < size / 2; ++k)
    {
        const double angle = 2 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (size);
        cosines[k] = static_cast<C> (std::cos (angle));
        sines[k] = static_cast<C> (std::sin (angle));
    }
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
    runForward<SplitForm> (Plan<C> { halfSizeTransform, cosines, sines }, input, count, re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::forwardPacked (const T* input, T* packed)
{
    runForward<PackedForm> (Plan<C> { halfSizeTransform, cosines, sines }, input, std::ssize (cosines) * 2, packed,
                            packed + 1);
}

template <typename C>
template <typename T>
void RealTransform<C>::inverseSplit (T* output, const T* re, const T* im)
{
    runInverse<SplitForm, false, C, T> (Plan<C> { halfSizeTransform, cosines, sines }, output, nullptr, nullptr, re,
                                        im);
}

template <typename C>
template <typename T>
void RealTransform<C>::inverseSplitOverlapping (T* output, const T* previous, T* overlap, const T* re, const T* im)
{
    runInverse<SplitForm, true> (Plan<C> { halfSizeTransform, cosines, sines }, output, previous, overlap, re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::inversePacked (T* output, const T* packed)
{
    runInverse<PackedForm, false, C, T> (Plan<C> { halfSizeTransform, cosines, sines }, output, nullptr, nullptr,
                                         packed, packed + 1);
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
