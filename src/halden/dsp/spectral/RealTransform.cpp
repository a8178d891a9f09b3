#include "halden/dsp/spectral/RealTransform.h"

#include "platform/Cpu.h"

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

template <typename Form, typename C, typename T>
KORVEX_INLINE void forward (Plan<C> plan, const T* input, T* re, T* im)
{
    const auto half = std::ssize (plan.cosines);
    const C *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const auto pairs = plan.transform.getInput();

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t i = 0; i < half; ++i)
    {
        pairs.re[i] = input[2 * i];
        pairs.im[i] = input[2 * i + 1];
    }

    const auto z = plan.transform.forward();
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

template <typename Form, typename C, typename T>
KORVEX_INLINE void inverse (Plan<C> plan, T* output, const T* re, const T* im)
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

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t i = 0; i < half; ++i)
    {
        output[2 * i] = static_cast<T> (scale * pairs.re[i]);
        output[2 * i + 1] = static_cast<T> (scale * pairs.im[i]);
    }
}

template <typename Form, typename C, typename T>
KORVEX_TARGET_AVX2 void forwardAvx2 (Plan<C> plan, const T* input, T* re, T* im)
{
    forward<Form> (plan, input, re, im);
}

template <typename Form, typename C, typename T>
KORVEX_TARGET_AVX2 void inverseAvx2 (Plan<C> plan, T* output, const T* re, const T* im)
{
    inverse<Form> (plan, output, re, im);
}

template <typename Form, typename C, typename T>
void runForward (Plan<C> plan, const T* input, T* re, T* im)
{
    if (platform::hasAvx2())
        forwardAvx2<Form> (plan, input, re, im);
    else
        forward<Form> (plan, input, re, im);
}

template <typename Form, typename C, typename T>
void runInverse (Plan<C> plan, T* output, const T* re, const T* im)
{
    if (platform::hasAvx2())
        inverseAvx2<Form> (plan, output, re, im);
    else
        inverse<Form> (plan, output, re, im);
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
    runForward<SplitForm> (Plan<C> { halfSizeTransform, cosines, sines }, input, re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::forwardPacked (const T* input, T* packed)
{
    runForward<PackedForm> (Plan<C> { halfSizeTransform, cosines, sines }, input, packed, packed + 1);
}

template <typename C>
template <typename T>
void RealTransform<C>::inverseSplit (T* output, const T* re, const T* im)
{
    runInverse<SplitForm> (Plan<C> { halfSizeTransform, cosines, sines }, output, re, im);
}

template <typename C>
template <typename T>
void RealTransform<C>::inversePacked (T* output, const T* packed)
{
    runInverse<PackedForm> (Plan<C> { halfSizeTransform, cosines, sines }, output, packed, packed + 1);
}

template class RealTransform<float>;
template class RealTransform<double>;

template void RealTransform<double>::forwardSplit (const double*, double*, double*);
template void RealTransform<double>::forwardSplit (const float*, float*, float*);
template void RealTransform<double>::forwardPacked (const double*, double*);
template void RealTransform<double>::forwardPacked (const float*, float*);
template void RealTransform<double>::inverseSplit (double*, const double*, const double*);
template void RealTransform<double>::inverseSplit (float*, const float*, const float*);
template void RealTransform<double>::inversePacked (float*, const float*);

template void RealTransform<float>::forwardSplit (const float*, float*, float*);
template void RealTransform<float>::inverseSplit (float*, const float*, const float*);
} // namespace Halden
