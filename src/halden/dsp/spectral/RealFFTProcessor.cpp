#include "halden/dsp/spectral/RealFFTProcessor.h"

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

struct Plan
{
    ComplexFFT& transform;
    const AlignedVector<double>&cosines, &sines;
};

template <typename Form, typename T>
KORVEX_INLINE void forward (Plan plan, const T* input, T* re, T* im)
{
    const auto half = std::ssize (plan.cosines);
    const double *cosines = plan.cosines.data(), *sines = plan.sines.data();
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

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t k = 0; k < half; ++k)
    {
        const double evenRe = z.re[k] + z.re[half - k], evenIm = z.im[k] - z.im[half - k];
        const double oddRe = z.im[k] + z.im[half - k], oddIm = z.re[half - k] - z.re[k];
        const double binRe = evenRe + cosines[k] * oddRe + sines[k] * oddIm;
        const double binIm = evenIm + cosines[k] * oddIm - sines[k] * oddRe;
        re[k * Form::binStride] = static_cast<T> (0.5 * binRe);
        im[k * Form::binStride] = static_cast<T> (0.5 * Form::imaginarySign * binIm);
    }

    re[half * Form::binStride] = static_cast<T> (z.re[0] - z.im[0]);
    im[0] = im[half * Form::binStride] = 0;
}

template <typename Form, typename T>
KORVEX_INLINE void inverse (Plan plan, T* output, const T* re, const T* im)
{
    const auto half = std::ssize (plan.cosines);
    const double *cosines = plan.cosines.data(), *sines = plan.sines.data();
    const auto z = plan.transform.getInput();

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t k = 0; k < half; ++k)
    {
        const auto bin = k * Form::binStride, mirror = (half - k) * Form::binStride;
        const double binRe = re[bin], binIm = Form::imaginarySign * im[bin];
        const double mirrorRe = re[mirror], mirrorIm = Form::imaginarySign * im[mirror];
        const double oddRe = binRe - mirrorRe, oddIm = binIm + mirrorIm;
        z.re[k] = binRe + mirrorRe - cosines[k] * oddIm - sines[k] * oddRe;
        z.im[k] = binIm - mirrorIm + cosines[k] * oddRe - sines[k] * oddIm;
    }

    // Whatever imaginary parts the two outer bins were given do not count.
    const double dc = re[0], nyquist = re[half * Form::binStride];
    z.re[0] = dc + nyquist;
    z.im[0] = dc - nyquist;

    const auto pairs = plan.transform.inverse();
    const double scale = 0.5 / static_cast<double> (half);

    KORVEX_INDEPENDENT_ITERATIONS
    for (std::ptrdiff_t i = 0; i < half; ++i)
    {
        output[2 * i] = static_cast<T> (scale * pairs.re[i]);
        output[2 * i + 1] = static_cast<T> (scale * pairs.im[i]);
    }
}

template <typename Form, typename T>
KORVEX_TARGET_AVX2 void forwardAvx2 (Plan plan, const T* input, T* re, T* im)
{
    forward<Form> (plan, input, re, im);
}

template <typename Form, typename T>
KORVEX_TARGET_AVX2 void inverseAvx2 (Plan plan, T* output, const T* re, const T* im)
{
    inverse<Form> (plan, output, re, im);
}

template <typename Form, typename T>
void runForward (Plan plan, const T* input, T* re, T* im)
{
    if (platform::hasAvx2())
        forwardAvx2<Form> (plan, input, re, im);
    else
        forward<Form> (plan, input, re, im);
}

template <typename Form, typename T>
void runInverse (Plan plan, T* output, const T* re, const T* im)
{
    if (platform::hasAvx2())
        inverseAvx2<Form> (plan, output, re, im);
    else
        inverse<Form> (plan, output, re, im);
}
} // namespace

void RealFFTProcessor::setSize (std::size_t newSize)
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
        cosines[k] = std::cos (angle);
        sines[k] = std::sin (angle);
    }
}

void RealFFTProcessor::performRealForwardSplit (const double* input, double* re, double* im)
{
    runForward<SplitForm> ({ halfSizeTransform, cosines, sines }, input, re, im);
}

void RealFFTProcessor::performRealForwardPacked (const double* input, double* packed)
{
    runForward<PackedForm> ({ halfSizeTransform, cosines, sines }, input, packed, packed + 1);
}

void RealFFTProcessor::performRealForwardInPlace (double* buffer)
{
    performRealForwardPacked (buffer, buffer);
}

void RealFFTProcessor::performRealForwardSplit (const float* input, float* re, float* im)
{
    runForward<SplitForm> ({ halfSizeTransform, cosines, sines }, input, re, im);
}

void RealFFTProcessor::performRealForwardPacked (const float* input, float* packed)
{
    runForward<PackedForm> ({ halfSizeTransform, cosines, sines }, input, packed, packed + 1);
}

void RealFFTProcessor::performRealForwardInPlace (float* buffer)
{
    performRealForwardPacked (buffer, buffer);
}

void RealFFTProcessor::performRealInverseSplit (double* output, const double* re, const double* im)
{
    runInverse<SplitForm> ({ halfSizeTransform, cosines, sines }, output, re, im);
}

void RealFFTProcessor::performRealInverseSplit (float* output, const float* re, const float* im)
{
    runInverse<SplitForm> ({ halfSizeTransform, cosines, sines }, output, re, im);
}

void RealFFTProcessor::performRealInverseFloat (float* buffer)
{
    runInverse<PackedForm> ({ halfSizeTransform, cosines, sines }, buffer, buffer, buffer + 1);
}
} // namespace Halden
