#include "halden/dsp/spectral/RealFFTProcessor.h"
#include "platform/Cpu.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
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
} // namespace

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
