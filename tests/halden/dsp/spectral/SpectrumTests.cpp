/*
 * Checks window shapes, a spectrum accumulator, minimum-phase conversion, impulse response
 * resampling and linear interpolation against values that can be worked out by hand. The tests
 * share no state and pass small synthetic signals straight to the code under test. Spectra are
 * interleaved real and imaginary floats, so a transform of n points needs n + 2 floats and bin b
 * starts at index 2 * b. Several output buffers start with a nonzero filler, so that a value left
 * unwritten shows as a mismatch.
 */
#include "halden/dsp/InPieces.h"
#include "halden/dsp/spectral/MinimumPhase.h"
#include "halden/dsp/spectral/SpectrumAccumulator.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

TEST (WindowFunctions, HaveTheirTextbookValuesAtFivePoints)
{
    using enum WindowType;

    // The divisor differs by shape: at five points bartlett gives 1 - |i - 2| / 2, so 0, 0.5, 1,
    // while triangular gives 1 - |i - 2| / 2.5, so 0.2, 0.6, 1. The last row casts a number that
    // none of the listed types has, and expects the filler 7 back: an unknown type must leave the
    // buffer alone.
    const std::pair<WindowType, std::array<double, 3>> firstHalves[] {
        { bartlett, { 0, 0.5, 1 } },
        { bartlettHann, { 0, 0.5, 1 } },
        { blackman, { 0, 0.34, 1 } },
        { blackmanHarris3, { 0.0049, 0.34401, 1 } },
        { blackmanHarris4, { 0.00006, 0.21747, 1 } },
        { sine, { 0, 0.70711, 1 } },
        { flatTop, { 0, -0.262, 4.636 } },
        { gaussian, { 0.96507, 0.99115, 1 } },
        { hamming, { 0.08, 0.54, 1 } },
        { normalisedPeriodicHamming, { 0.03221, 0.14904, 0.33808 } },
        { hann, { 0, 0.5, 1 } },
        { kaiser, { 0.00061, 0.30471, 1 } },
        { sinc, { 0, 0.63662, 1 } },
        { rectangular, { 1, 1, 1 } },
        { triangular, { 0.2, 0.6, 1 } },
        { welch, { 0.55556, 0.88889, 1 } },
        { WindowType (16), { 7, 7, 7 } },
    };

    for (const auto& [type, expected] : firstHalves)
    {
        std::vector<float> window (5, 7);
        fillWindow (window.data(), 5, type);
        EXPECT_LT (support::getLargestDifference (window, expected), 1e-4) << (int) type << ": " << window[1];
    }

    // The shapes that do not divide by n - 1 have a value for a single point: the peak of the Blackman-Harris sums,
    // the centre of the triangle, and the periodic Hamming's first point.
    const std::pair<WindowType, double> singlePoints[] {
        { blackmanHarris3, 0.42323 + 0.49755 + 0.07922 },
        { blackmanHarris4, 0.35875 + 0.48829 + 0.14128 + 0.01168 },
        { normalisedPeriodicHamming, (25.0 / 46 - 21.0 / 46) / 0.54 },
        { rectangular, 1 },
        { triangular, 1 },
    };

    for (const auto& [type, expected] : singlePoints)
    {
        double point = 7;
        fillWindow (&point, 1, type);
        EXPECT_NEAR (point, expected, 1e-12) << (int) type;
    }

    EXPECT_NEAR (besselI0 (9.0, 1e-15), std::cyl_bessel_i (0.0, 9.0), 1e-9);
}

TEST (SpectrumAccumulator, KeepsASinesLevelForAnySplitAndStartsAtZero)
{
    // 1553 samples hold three whole frames, ending at 1024, 1280 and 1536; the last 17 start no
    // further frame, hence the expected length of 1536. A hop spans 256 * 100 / 1024 = 25 full
    // cycles of the sine.
    constexpr int size = 1024, hop = 256, bin = 100;
    Halden::SpectrumAccumulator<float> accumulator (size, hop, WindowType::hamming);
    const auto sine = support::makeSine<float> (bin, size, size + 2 * hop + 17);
    std::vector<float> result (size + 2, 1);

    // The first round hands the whole sine over at once, since 5000 exceeds its length; the second
    // cuts it into uneven pieces and also shows that reset() drops the first round's sum.
    for (const std::vector<int>& pieces : { std::vector { 5000 }, { 1, 300, 7 } })
    {
        accumulator.reset();
        accumulator.getResult (result.data());
        EXPECT_EQ (support::getPeak (result), 0);
        EXPECT_EQ (accumulator.getLength(), 0u);

        forEachPiece (sine.size(), pieces, [&] (size_t start, int count) { accumulator.add (&sine[start], count); });
        accumulator.getResult (result.data());
        EXPECT_EQ (accumulator.getLength(), size_t { size + 2 * hop });
        // A plain transform gives a sine of amplitude 1 the magnitude 1024 / 2 = 512 at its bin,
        // so the window's own gain must have been divided out.
        EXPECT_NEAR (result[2 * bin], size / 2, 0.1);
        EXPECT_EQ (result[2 * bin + 1], 0);
    }
}

TEST (MinimumPhase, TurnsTheMagnitudesOfAMaximumPhasePairIntoItsMirrorImage)
{
    constexpr int n = 4096;
    std::vector<float> magnitudes (n + 2), spectrum (n + 2);

    // The loop includes n / 2, the Nyquist bin, whose pair fills the last two of the n + 2 floats.
    // For the pair 0.5, 1 the magnitude falls from 1.5 at bin 0 to 0.5 there, and 1, 0.5 has the
    // same magnitudes.
    for (size_t bin = 0; bin <= n / 2; ++bin)
        magnitudes[2 * bin] = (float) std::abs (support::getSpectrumAt (std::array { 0.5, 1.0 }, (double) bin, n));

    makeMinimumPhaseSpectrum (spectrum.data(), magnitudes.data(), n, 120);
    EXPECT_TRUE (spectrum[0] == 0 && spectrum[1] == 0);

    Halden::RealFFTProcessor (n).performRealInverseFloat (spectrum.data());
    // The spectrum's DC is zero although the pair sums to 1.5, which lowers each sample by 1.5 /
    // 4096, about 0.0004; the tolerance has to cover that.
    EXPECT_LT (support::getLargestDifference (spectrum, std::array { 1.0, 0.5, 0.0, 0.0 }), 2e-3);
}

TEST (MinimumPhase, ResampledResponseKeepsItsShapeAndItsTrailingSilence)
{
    std::vector<float> lowPass (1000), doubled (2000);

    // The decay sums to 0.1 / (1 - 0.9) = 1, and the second half stays zero, so at twice the
    // length silence must begin at index 1000.
    for (size_t i = 0; i < 500; ++i)
        lowPass[i] = 0.1f * std::pow (0.9f, (float) i);

    resampleImpulseResponse (lowPass.data(), 1000, doubled.data(), 2000);
    EXPECT_EQ (support::getPeak (std::span (doubled).subspan (1000)), 0);

    for (const double frequency : { 200, 2000, 12000 })
    {
        // Both spectra are taken at the same frequency in hertz, each at its own rate. A ratio of
        // 1 means that twice as many samples add up to the same gain, so each is about half as
        // high.
        const auto ratio =
            support::getSpectrumAt (doubled, frequency, 96000) / support::getSpectrumAt (lowPass, frequency, 48000);
        EXPECT_NEAR (std::abs (ratio), 1, 0.03) << frequency;
    }
}

TEST (MinimumPhase, InterpolationHoldsTheFirstValueAndFillsFromTheLastPosition)
{
    // Traced: -1 lies before the first position and gets 2; 0.5 gives 2 + 0.5 * 2 = 3; 2 is
    // halfway from 4 to 0 and gives 2; 3 equals the last position and already gets the fill value
    // 9, as does 4.
    const std::vector<float> queries { -1, 0.5f, 2, 3, 4 }, positions { 0, 1, 3 }, values { 2, 4, 0 };
    EXPECT_EQ (linearInterpolate (queries, positions, values, 9), (std::vector<float> { 2, 3, 2, 9, 9 }));
}
