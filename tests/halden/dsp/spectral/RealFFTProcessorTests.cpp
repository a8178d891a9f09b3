#include "halden/dsp/spectral/ComplexFFT.h"
#include "halden/dsp/spectral/RealFFTProcessor.h"
#include "platform/Cpu.h"
#include "support/FusedMultiplyAdd.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

namespace
{
template <typename T>
bool haveTheSameBits (const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (T)) == 0;
}

template <typename T>
void checkAgainstPlainTransform (size_t n, double tolerance)
{
    SCOPED_TRACE (n);
    Halden::RealFFTProcessor fft (n);
    const auto signal = support::makeNoise<T> (n);
    std::vector<T> re (n / 2 + 1), im (re.size()), packed (signal), restored (n);
    packed.resize (n + 2);

    fft.performRealForwardSplit (signal.data(), re.data(), im.data());
    fft.performRealForwardInPlace (packed.data());

    for (size_t bin = 0; bin <= n / 2; bin += 1 + 2 * (n / 256))
    {
        const auto expected = support::getSpectrumAt (signal, (double) bin, (double) n);
        ASSERT_NEAR (re[bin], expected.real(), tolerance);
        ASSERT_NEAR (im[bin], expected.imag(), tolerance);
        ASSERT_NEAR (packed[2 * bin], expected.real(), tolerance);
        ASSERT_NEAR (packed[2 * bin + 1], -expected.imag(), tolerance);
    }

    EXPECT_TRUE (im.front() == 0 && im.back() == 0 && packed[1] == 0 && packed[n + 1] == 0);

    fft.performRealInverseSplit (restored.data(), re.data(), im.data());
    EXPECT_LT (support::getLargestDifference (restored, signal), tolerance);

    if constexpr (std::is_same_v<T, float>)
    {
        fft.performRealInverseFloat (packed.data());
        EXPECT_LT (support::getLargestDifference (packed, signal), tolerance);
    }
}

/** Calls check (fft, n, portable) with a transform of every size n from 2 to 16384, for both kernels. */
template <typename C, typename Check>
void forEachSizeAndKernel (Check check)
{
    for (const bool portable : { true, false })
    {
        platform::setPortableKernelsOnly (portable);

        for (int n = 2; n <= 16384; n *= 2)
        {
            Halden::RealTransform<C> fft;
            fft.setSize ((size_t) n);
            check (fft, n, portable);
        }
    }

    platform::setPortableKernelsOnly (false);
}
} // namespace

/** Each kernel's forward transform (of the whole input, or of its first half before zeros) and inverse one. */
template <typename T>
std::vector<T> getComplexTransforms (int size, bool portable)
{
    platform::setPortableKernelsOnly (portable);
    Halden::ComplexFFT<T> transform;
    transform.setSize (size);
    const auto signal = support::makeNoise<T> (2 * (size_t) size, 1, 3);
    std::vector<T> results;

    for (int form = 0; form < 3; ++form)
    {
        const auto input = transform.getInput();

        for (int i = 0; i < size; ++i)
        {
            const bool isZero = form == 1 && i >= size / 2;
            input.re[i] = isZero ? T {} : signal[2 * (size_t) i];
            input.im[i] = isZero ? T {} : signal[2 * (size_t) i + 1];
        }

        const auto output = form == 0   ? transform.forward()
                            : form == 1 ? transform.forwardOfFirstHalf()
                                        : transform.inverse();
        results.insert (results.end(), output.re, output.re + size);
        results.insert (results.end(), output.im, output.im + size);
    }

    platform::setPortableKernelsOnly (false);
    return results;
}

// The complex transform rounds each product before its sum in both kernels, vector and scalar stages alike, so that
// the fastest kernel gives the portable one's bits at every size, in both precisions: no compiler's contraction shows.
TEST (ComplexFFT, GivesTheSameBitsInBothKernels)
{
    for (int size = 1; size <= 4096; size *= 2)
    {
        SCOPED_TRACE (size);
        EXPECT_TRUE (
            haveTheSameBits (getComplexTransforms<float> (size, false), getComplexTransforms<float> (size, true)));
        EXPECT_TRUE (
            haveTheSameBits (getComplexTransforms<double> (size, false), getComplexTransforms<double> (size, true)));
    }
}

TEST (RealFFTProcessor, MatchesAPlainTransformAndInvertsIt)
{
    for (const bool portable : { true, false })
    {
        platform::setPortableKernelsOnly (portable);

        for (size_t n = 2; n <= 16384; n *= 2)
        {
            checkAgainstPlainTransform<double> (n, 1e-8);
            checkAgainstPlainTransform<float> (n, 2e-5);
        }
    }
}

TEST (RealTransform, InSinglePrecisionMatchesAPlainTransformAndInvertsIt)
{
    for (const bool portable : { true, false })
    {
        platform::setPortableKernelsOnly (portable);

        for (size_t n = 2; n <= 16384; n *= 2)
        {
            SCOPED_TRACE (testing::Message() << n << ", portable " << portable);
            Halden::RealTransform<float> fft;
            fft.setSize (n);
            const auto signal = support::makeNoise<float> (n);
            std::vector<float> re (n / 2 + 1), im (re.size()), restored (n);
            fft.forwardSplit (signal.data(), re.data(), im.data());

            for (size_t bin = 0; bin <= n / 2; bin += 1 + 2 * (n / 256))
            {
                const auto expected = support::getSpectrumAt (signal, (double) bin, (double) n);
                ASSERT_NEAR (re[bin], expected.real(), 2e-5 * std::sqrt (n));
                ASSERT_NEAR (im[bin], expected.imag(), 2e-5 * std::sqrt (n));
            }

            EXPECT_TRUE (im.front() == 0 && im.back() == 0);
            fft.inverseSplit (restored.data(), re.data(), im.data());
            EXPECT_LT (support::getLargestDifference (restored, signal), 2e-6);
        }
    }

    platform::setPortableKernelsOnly (false);
}

// Every bin of a plain transform takes every sample, and every sample every bin: one infinity or NaN, wherever it
// lies, reaches all of them, in both directions, for every size and both kernels.
template <typename C>
void expectANonFiniteValueToReachEveryOutput()
{
    forEachSizeAndKernel<C> (
        [] (Halden::RealTransform<C>& fft, int n, bool portable)
        {
            const int bins = n / 2 + 1;

            for (const float bad : { std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
                for (const int place : { 0, n / 3, n - 1 })
                {
                    SCOPED_TRACE (testing::Message()
                                  << n << ", " << bad << " at " << place << ", portable " << portable);
                    const auto isFinite = [] (float x) { return std::isfinite (x); };
                    auto signal = support::makeNoise<float> ((size_t) n, 1, 7);
                    signal[(size_t) place] = bad;
                    std::vector<float> re ((size_t) bins), im (re.size());
                    fft.forwardSplit (signal.data(), re.data(), im.data());
                    // The outer bins' imaginary parts are zeros by definition.
                    im.front() = im.back() = bad;
                    EXPECT_TRUE (std::ranges::none_of (re, isFinite) && std::ranges::none_of (im, isFinite));

                    re = support::makeNoise<float> ((size_t) bins, 1, 8);
                    im = support::makeNoise<float> ((size_t) bins, 1, 9);
                    // An imaginary part that counts, where there is one, for the odd places.
                    const auto bin = (size_t) (place % bins);
                    (place % 2 == 1 && bin > 0 && bin + 1 < (size_t) bins ? im : re)[bin] = bad;
                    fft.inverseSplit (signal.data(), re.data(), im.data());
                    EXPECT_TRUE (std::ranges::none_of (signal, isFinite));
                }
        });
}

TEST (RealTransform, CarriesANonFiniteValueToEveryOutput)
{
    expectANonFiniteValueToReachEveryOutput<float>();
    expectANonFiniteValueToReachEveryOutput<double>();
}

// The overlap-add forms give the bits of the plain ones: a forward transform of samples followed by zeros that the
// input does not hold (half of them, whose first butterflies leave the zeros unread), and an inverse one whose first
// half is added to the previous block's second half, which it replaces. With infinities in, for every size and both
// kernels, and in the precision of the samples and in double.
template <typename C, typename T>
void expectOverlapFormsToMatchThePlainOnes()
{
    forEachSizeAndKernel<C> (
        [] (Halden::RealTransform<C>& fft, int n, bool portable)
        {
            const int bins = n / 2 + 1;

            for (const int count : { n / 2, n / 2 + 1, 1, n - 1, n })
            {
                SCOPED_TRACE (testing::Message() << n << ", " << count << " samples, portable " << portable);
                auto samples = support::makeNoise<T> ((size_t) count, 1, 3);
                samples[(size_t) count / 2] = std::numeric_limits<T>::infinity();
                auto padded = samples;
                padded.resize ((size_t) n);
                std::vector<T> re ((size_t) bins), im (re.size()), expectedRe (re.size()), expectedIm (re.size());

                fft.forwardSplit (padded.data(), expectedRe.data(), expectedIm.data());
                fft.forwardSplitPadded (samples.data(), count, re.data(), im.data());
                EXPECT_TRUE (haveTheSameBits (re, expectedRe) && haveTheSameBits (im, expectedIm));
            }

            SCOPED_TRACE (testing::Message() << n << ", portable " << portable);
            auto re = support::makeNoise<T> ((size_t) bins, 1, 4), im = support::makeNoise<T> ((size_t) bins, 1, 5);
            re[1 % (size_t) bins] = -std::numeric_limits<T>::infinity();
            const auto previous = support::makeNoise<T> ((size_t) n / 2, 1, 6);
            std::vector<T> signal ((size_t) n), expected ((size_t) n / 2), output ((size_t) n / 2, T (7));
            fft.inverseSplit (signal.data(), re.data(), im.data());

            for (size_t i = 0; i < expected.size(); ++i)
                expected[i] = signal[i] + previous[i];

            auto overlap = previous;
            fft.inverseSplitOverlapping (output.data(), overlap.data(), overlap.data(), re.data(), im.data());
            EXPECT_TRUE (haveTheSameBits (output, expected));
            EXPECT_TRUE (haveTheSameBits (overlap, std::vector<T> (signal.begin() + n / 2, signal.end())));
        });
}

TEST (RealTransform, OverlapAddFormsGiveThePlainFormsBits)
{
    expectOverlapFormsToMatchThePlainOnes<float, float>();
    expectOverlapFormsToMatchThePlainOnes<double, float>();
    expectOverlapFormsToMatchThePlainOnes<double, double>();
}

namespace
{
/** haveTheSameBits, with every NaN as good as any other. */
bool haveTheSameValues (const std::vector<float>& a, const std::vector<float>& b)
{
    return std::ranges::equal (
        a, b, [] (float x, float y) { return std::isnan (x) ? std::isnan (y) : std::memcmp (&x, &y, sizeof x) == 0; });
}

/** A product and the sum that follows it: fused into one rounding by the fastest kernel, rounded twice by the other. */
float multiplyAdd (bool fused, float a, float b, float c)
{
    return fused ? support::fusedMultiplyAdd (a, b, c) : a * b + c;
}

/** The twiddles of the real transform of size n, which the one of half that size leaves to the passes around it. */
std::vector<std::complex<float>> getRealTwiddles (int n)
{
    std::vector<std::complex<float>> twiddles;

    for (int k = 0; k < n / 2; ++k)
    {
        const double angle = 2 * std::numbers::pi * k / n;
        twiddles.emplace_back ((float) std::cos (angle), (float) std::sin (angle));
    }

    return twiddles;
}

/** The split form of the first count samples followed by zeros, one bin at a time from the half-size transform. */
void forwardInPlainLoops (bool fused, const std::vector<float>& samples, int n, float* re, float* im)
{
    const int half = n / 2;
    Halden::ComplexFFT<float> transform;
    transform.setSize (half);
    auto z = transform.getInput();
    std::fill_n (z.re, half, 0.0f);
    std::fill_n (z.im, half, 0.0f);

    for (size_t i = 0; i < samples.size(); ++i)
        (i % 2 == 0 ? z.re : z.im)[i / 2] = samples[i];

    z = transform.forward();
    const auto twiddles = getRealTwiddles (n);

    for (int k = 0; k < half; ++k)
    {
        const int m = (half - k) % half;
        const float evenRe = z.re[k] + z.re[m], evenIm = z.im[k] - z.im[m];
        const float oddRe = z.im[k] + z.im[m], oddIm = z.re[m] - z.re[k];
        const float c = twiddles[(size_t) k].real(), s = twiddles[(size_t) k].imag();
        re[k] = 0.5f * multiplyAdd (fused, s, oddIm, multiplyAdd (fused, c, oddRe, evenRe));
        im[k] = 0.5f * multiplyAdd (fused, -oddRe, s, multiplyAdd (fused, oddIm, c, evenIm));
    }

    re[half] = z.re[0] - z.im[0];
    im[0] = im[half] = 0;
}

/** The signal of a split form, scaled, and the first half plus previous where there is one. */
std::vector<float> inverseInPlainLoops (bool fused, const float* re, const float* im, int n,
                                        const std::vector<float>& previous)
{
    const int half = n / 2;
    Halden::ComplexFFT<float> transform;
    transform.setSize (half);
    auto z = transform.getInput();
    const auto twiddles = getRealTwiddles (n);

    for (int k = 1; k < half; ++k)
    {
        const float sum = re[k] + re[half - k], differenceIm = im[k] - im[half - k];
        const float oddRe = re[k] - re[half - k], oddIm = im[k] + im[half - k];
        const float c = twiddles[(size_t) k].real(), s = twiddles[(size_t) k].imag();
        z.re[k] = multiplyAdd (fused, -oddRe, s, multiplyAdd (fused, -oddIm, c, sum));
        z.im[k] = multiplyAdd (fused, -oddIm, s, multiplyAdd (fused, oddRe, c, differenceIm));
    }

    z.re[0] = re[0] + re[half];
    z.im[0] = re[0] - re[half];
    z = transform.inverse();
    std::vector<float> signal ((size_t) n);
    const float scale = 0.5f / (float) half;

    for (int i = 0; i < n; ++i)
    {
        const float value = (i % 2 == 0 ? z.re : z.im)[i / 2];
        signal[(size_t) i] =
            (size_t) i < previous.size() ? multiplyAdd (fused, scale, value, previous[(size_t) i]) : scale * value;
    }

    return signal;
}
} // namespace

// The passes around the half-size transform in single precision give the bits of plain loops over it, with each
// kernel's roundings: for every size, padded halves and odd counts, and with infinities and NaNs in.
TEST (RealTransform, InSinglePrecisionGivesTheBitsOfPlainLoops)
{
    forEachSizeAndKernel<float> (
        [] (Halden::RealTransform<float>& fft, int n, bool portable)
        {
            const bool fused = ! portable && platform::hasAvx2();
            const auto bins = (size_t) n / 2 + 1;

            for (const int count : { n / 2, n / 2 + 1, std::max (1, n / 2 - 1), n - 1, n })
                for (const float bad : { 1.0f, std::numeric_limits<float>::infinity(), std::nanf ("") })
                {
                    SCOPED_TRACE (testing::Message()
                                  << n << ", " << count << " samples with " << bad << ", portable " << portable);
                    auto samples = support::makeNoise<float> ((size_t) count, 1, (unsigned) count);
                    samples[(size_t) count / 3] = bad;
                    std::vector<float> re (bins), im (bins), expectedRe (bins), expectedIm (bins);
                    fft.forwardSplitPadded (samples.data(), count, re.data(), im.data());
                    forwardInPlainLoops (fused, samples, n, expectedRe.data(), expectedIm.data());
                    ASSERT_TRUE (haveTheSameValues (re, expectedRe) && haveTheSameValues (im, expectedIm));

                    // Its spectrum back, in both forms: whole, and with overlap.
                    re[(size_t) count % bins] = bad;
                    auto previous = support::makeNoise<float> ((size_t) n / 2, 1, 6);
                    std::vector<float> signal ((size_t) n), output ((size_t) n / 2);
                    fft.inverseSplit (signal.data(), re.data(), im.data());
                    ASSERT_TRUE (haveTheSameValues (signal, inverseInPlainLoops (fused, re.data(), im.data(), n, {})));

                    auto expected = inverseInPlainLoops (fused, re.data(), im.data(), n, previous);
                    fft.inverseSplitOverlapping (output.data(), previous.data(), previous.data(), re.data(), im.data());
                    output.insert (output.end(), previous.begin(), previous.end());
                    ASSERT_TRUE (haveTheSameValues (output, expected));
                }
        });
}
