/*
 * Checks the compressor model against arithmetic that can be done by hand, then uses that model as
 * the yardstick for the batched cost, and tries the optimiser on a function whose minimum is
 * known. The first two tests read the gain in dB, one value per sample, through getGainsDb. The
 * third compares two ways to the same cost, so an error shared by both would pass there and has to
 * be caught by the first two.
 */
#include "korvex/tracing/compressor/CaptureCompressorModel.h"
#include "korvex/tracing/compressor/DifferentialEvolution.h"
#include "korvex/tracing/compressor/DynamicObjective.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

using namespace support;

namespace
{
constexpr float never = 1e12f;

std::vector<float> getGainsDb (const CompressorStaticValues& curve, const CompressorDynamicValues& times,
                               std::vector<float> signal)
{
    CaptureCompressorModel model;
    model.setCurve (curve);
    model.setTimes (times, 1000);

    std::vector<float> gains (signal.size());
    model.process (signal, signal, gains);
    return gains;
}
} // namespace

TEST (CaptureCompressorModel, MovesByItsSlewsAndTimeConstants)
{
    // At 1000 Hz a sample is a millisecond. The burst is 20 dB over the threshold.
    std::vector<float> burst (2000, 1.0f);
    burst.resize (4000);

    // At 2:1 a level 20 dB over needs 10 dB of reduction. A slew of 100 gives 0.1 dB a sample, so
    // 50 samples reach -5 dB and 100 the full -10. The release at 400 climbs 0.025 dB a sample and
    // is back at -5 after 200. The huge time constants keep the exponential movement out.
    const auto slewed = getGainsDb ({ -20, 2, 0, 0 }, { never, never, 100, 400, 0, 1 }, burst);
    EXPECT_NEAR (slewed[49], -5, 1e-3);
    EXPECT_NEAR (slewed[101], -10, 1e-3);
    EXPECT_NEAR (slewed[2199], -5, 1e-3);
    EXPECT_EQ (slewed.back(), 0);

    // Now the slews are out of the way, and the last value scales the target from -10 to -15 dB.
    // One time constant into the burst 1 - 1/e of it is covered, about -9.48 dB; one after its end
    // 1/e is left, about -5.52.
    const auto eased = getGainsDb ({ -20, 2, 0, 0 }, { 100, 400, never, never, 0, 1.5f }, burst);
    EXPECT_NEAR (eased[99], -15 * (1 - std::exp (-1)), 0.05);
    EXPECT_NEAR (eased[2399], -15 * std::exp (-1), 0.05);

    // The fifth value averages power, hence 10 and not 20 before the logarithm. After 100 ms the
    // mean is 2 dB short of full, so 18 dB over gives about -9 dB.
    const auto smoothed = getGainsDb ({ -20, 2, 0, 0 }, { 0.01f, 0.01f, 0.01f, 0.01f, 100, 1 }, burst);
    EXPECT_NEAR (smoothed[99], -(20 + 10 * std::log10 (1 - std::exp (-1))) / 2, 0.01);
}

TEST (CaptureCompressorModel, RoundsItsKneeAndSurvivesSilence)
{
    const CompressorDynamicValues instant { 0.01f, 0.01f, 0.01f, 0.01f, 0, 1 };

    // Right at the threshold a quadratic knee gives (1/2 - 1) * 4 * 4 / (2 * 8) = -0.5 dB.
    EXPECT_NEAR (getGainsDb ({ -20, 2, 8, 0 }, instant, { 0.1f })[0], -0.5, 1e-4);
    // The same formula would give -0.00625 dB here, outside the tolerance: so narrow a knee has to
    // act as a hard one.
    EXPECT_NEAR (getGainsDb ({ -20, 2, 0.1f, 0 }, instant, { 0.1f })[0], 0, 1e-4);
    EXPECT_NEAR (getGainsDb ({ -20, -1, 0, 0 }, instant, { 1.0f })[0], -40, 1e-4);
    // The level of silence in dB is minus infinity, and times the zero slope of a 1:1 ratio that
    // would be NaN.
    EXPECT_EQ (getGainsDb ({ -20, 1, 0, 0 }, instant, { 0.0f, 1.0f }), std::vector (2, 0.0f));
    EXPECT_NEAR (compressorRatioFromCoefficient (0.5f), 5.59e6, 1e4);
}

TEST (DynamicObjective, GivesEachCandidateTheCostOfThePlainModel)
{
    TracingDataset dataset ({ 22050, 2, -50, -1, 0.5f, 960 });
    // Noise in place of the response keeps the costs well away from zero, so that their ratio
    // below means something.
    dataset.dynamicSegment = makeNoise<float> (dataset.dynamicSignal.size(), 0.05);
    const CompressorStaticValues curve { -24, 3, 6, 2 };

    const auto getPlainCost = [&] (const CompressorDynamicValues& times)
    {
        auto output = dataset.dynamicSignal;
        CaptureCompressorModel model;
        model.setCurve (curve);
        model.setTimes (times, 22050);
        model.applyInChunks (output);
        ToneBandPass (960, 22050).apply (output);

        double cost = 0;

        for (const auto index : dataset.peakIndices)
            cost += std::pow (std::abs (output[index]) - std::abs (dataset.dynamicSegment[index]), 2);

        return cost;
    };

    const std::vector<CompressorDynamicValues> batches[] {
        { { 10, 50, 10, 50, 0, 1 }, { 0.005f, 1e5f, 1e5f, 0.01f, 0, 1.9f }, { 1e5f, 200, 30, 1e5f, 0, 1.3f } },
        { { 10, 50, 10, 50, 10, 1 }, { 3, 300, 1e5f, 1e5f, 0.0001f, 1.2f }, { 1, 1, 1, 1, 1000, 1.9f } }
    };

    for (const bool portable : { true, false })
    {
        // The switch outlives the loop, so false comes last and leaves it off for later tests.
        platform::setPortableKernelsOnly (portable);

        for (const auto& batch : batches)
        {
            std::vector<double> costs (batch.size());
            DynamicObjective (dataset, curve).evaluate (batch, costs);

            for (size_t i = 0; i < batch.size(); ++i)
                EXPECT_NEAR (costs[i] / getPlainCost (batch[i]), 1, 1e-3);
        }
    }
}

TEST (DifferentialEvolution, FindsTheBottomOfRosenbrocksValleyWithinItsBounds)
{
    using namespace DifferentialEvolution;

    const auto valley = [] (std::span<const Candidate> candidates, std::span<double> costs)
    {
        for (size_t i = 0; i < candidates.size(); ++i)
        {
            const auto x = candidates[i][0], y = candidates[i][1];
            // NaN compares false with everything, so a search that just asks whether a new cost is
            // lower would never leave such a point.
            costs[i] = x < -1.5 ? std::nan ("") : 1 + std::pow (1 - x, 2) + 100 * std::pow (y - x * x, 2);
        }
    };

    int generations = 0;
    const Settings settings { .population = 30,
                              .generationsPerCheck = 40,
                              .relativeTolerance = 1e-9,
                              .onGeneration = [&] (int done) { generations = done; } };

    const Dimension wide[] { { -2, 2, -2 }, { -2, 2, 0 } }, narrow[] { { -2, 0.5, 0 }, { -2, 2, 0 } };
    const auto free = minimise (valley, wide, settings, 7);
    EXPECT_LT (getLargestDifference (free.values, std::array { 1.0, 1.0 }), 1e-4);
    // Checked before the next run, which overwrites the count through the same callback. Staying
    // under the maximum shows that the tolerance ended the search.
    EXPECT_LT (generations, settings.maximumGenerations);
    EXPECT_EQ (minimise (valley, wide, settings, 7).values, free.values);

    // With x held to 0.5 the best y is x * x = 0.25, so the minimum lies on the bound itself.
    const auto bounded = minimise (valley, narrow, settings, 7);
    EXPECT_LT (getLargestDifference (bounded.values, std::array { 0.5, 0.25 }), 1e-4);
    EXPECT_LE (bounded.values[0], 0.5);
}
