/*
 * Checks the measuring steps of a trace against results that can be worked out independently. Lags
 * are compared with a direct sum, the band-pass with its formula, and the dataset with a recording
 * through a device that merely halves the signal. The advice on levels is checked word for word,
 * including the amounts. Noise, tones and simulated recordings come from the support code, so no
 * audio files are needed.
 */
#include "korvex/tracing/analysis/CrossCorrelation.h"
#include "korvex/tracing/analysis/LevelAdvice.h"
#include "korvex/tracing/analysis/ToneBandPass.h"
#include "korvex/tracing/analysis/TracingDataset.h"
#include "support/SimulatedGear.h"

#include <gtest/gtest.h>

using namespace support;

namespace
{
// Convolving with the reversed y is the same as correlating with y. The padding leaves room for
// each possible overlap, and a lag of zero lands at index y.size() - 1, which is taken off at the
// end: with 90 samples in y, a peak at index 89 means no lag.
int findLagDirectly (const std::vector<float>& x, const std::vector<float>& y)
{
    std::vector<double> padded (x.begin(), x.end());
    padded.resize (x.size() + y.size() - 1);
    return (int) findPeakIndex (convolve (padded, std::vector (y.rbegin(), y.rend()))) - (int) y.size() + 1;
}
} // namespace

TEST (CrossCorrelation, AgreesWithTheDirectSum)
{
    for (const auto& [xLength, yLength] : { std::pair { 1u, 1u }, { 700u, 90u }, { 90u, 700u }, { 512u, 512u } })
    {
        const auto x = makeNoise<float> (xLength, 1, 2), y = makeNoise<float> (yLength, 1, 3);
        EXPECT_EQ (computeLagFromCrossCorrelation (x, y), findLagDirectly (x, y));
    }

    // Silence correlates equally at each lag, so the first one wins: index 0 - 20 + 1 = -19.
    EXPECT_EQ (computeLagFromCrossCorrelation (std::vector<float> (50), makeNoise<float> (20)), -19);
}

TEST (CrossCorrelation, FindsALagEitherWayAcrossItsPartitions)
{
    const auto whole = makeNoise<float> (1'700'000);
    const auto part = std::span (whole).subspan (524'289, 600'000);

    // The part begins 524,289 samples into the whole. Swapping the two arguments flips the sign of
    // the lag.
    EXPECT_EQ (computeLagFromCrossCorrelation (whole, part), 524'289);
    EXPECT_EQ (computeLagFromCrossCorrelation (part, whole), -524'289);
}

TEST (ToneBandPass, FollowsTheAnalogueResponse)
{
    auto response = makeImpulse<float> (24000);
    ToneBandPass (960, 48000).apply (response);

    for (const double hz : { 480.0, 912.0, 960.0, 1920.0 })
    {
        const auto w = std::tan (std::numbers::pi * hz / 48000) / std::tan (std::numbers::pi * 960 / 48000);
        // This is the response of three equal band-passes in a row, each with a Q of 10: 3 * -10
        // dB, and 100 as Q squared. The tangents in w account for the frequency warping of the
        // bilinear transform. At 960 Hz w is 1 and the result 0 dB; an octave away it is about -71
        // dB.
        const auto expectedDb = -30 * std::log10 (1 + 100 * (w - 1 / w) * (w - 1 / w));
        EXPECT_NEAR (toDecibels (std::abs (getSpectrumAt (response, hz, 48000))), expectedDb, 0.05) << hz;
    }
}

TEST (TracingDataset, MeasuresAWire)
{
    TracingDataset dataset ({ 48000, 8, -50, -1, 0.5f, 960 });
    std::atomic<double> progress = -1;
    // Halving costs 6.02 dB. The headroom of 6.52 dB expected below therefore puts the peak of the
    // reference itself 0.5 dB under full scale.
    const auto halve = [] (double sample) { return sample / 2; };
    ASSERT_TRUE (dataset.prepare (recordThrough (halve, dataset.referenceSignal, 1000), {}, &progress));

    // The band-pass adds its own delay.
    EXPECT_NEAR (dataset.delay, 1425, 50);
    EXPECT_NEAR (dataset.headroomDb, 6.52, 0.03);
    EXPECT_FALSE (dataset.clipping);
    EXPECT_EQ (progress, 1.0);

    // Eight levels from -50 to -1 dB lie 49 / 7 = 7 dB apart, and each comes back 6.02 dB lower.
    for (size_t step = 0; step < 8; ++step)
        EXPECT_NEAR (dataset.staticOutputLevels.at (step), -50.0 + 7.0 * (double) step - 6.02, 0.05);

    // At 48000 Hz a 960 Hz tone has 50 samples a period, with one peak index for each. The first
    // peak is a quarter period in, at 12.5, so the third is at 112.5, rounded to 113.
    ASSERT_EQ (dataset.peakIndices.size(), 8u * 960);
    EXPECT_EQ (dataset.peakIndices[2], 113u);
    EXPECT_NEAR (std::abs (dataset.dynamicSegment[dataset.peakIndices[200]]), fromDecibels (-6.52), 0.005);
}

TEST (TracingDataset, RefusesARecordingThatLacksAPart)
{
    TracingDataset dataset ({ 8000, 8, -50, -1, 0.5f, 960 });
    const auto whole = dataset.referenceSignal;

    EXPECT_FALSE (dataset.prepare ({}));
    EXPECT_FALSE (dataset.prepare (std::vector<float> (whole.size())));
    // The start may be cut, but not by too much: without its first 7 seconds the recording is
    // refused, without its first 5 it is accepted. Losing the last 4 seconds is refused too.
    EXPECT_FALSE (dataset.prepare (std::span (whole).subspan (7 * 8000)));
    EXPECT_FALSE (dataset.prepare (std::span (whole).first (whole.size() - 4 * 8000)));
    EXPECT_TRUE (dataset.prepare (std::span (whole).subspan (5 * 8000)));
}

TEST (TracingDataset, TakesTwoLoudSamplesOfOneSignForClipping)
{
    TracingDataset dataset ({ 8000, 2, -50, -1, 0.5f, 960 });

    for (const auto& [samples, clips] : { std::pair { std::vector { 0.97f, 0.97f }, true },
                                          { { 0.0f, -0.97f, -1.0f }, true },
                                          { { 0.96f, 0.96f }, false },
                                          { { 1.0f, -1.0f, 1.0f }, false } })
    {
        // The return value is ignored, as just the clipping flag matters here. One dataset serves
        // for all cases, so the flag must also go back to false after a recording that clipped.
        dataset.prepare (samples);
        EXPECT_EQ (dataset.clipping, clips);
    }
}

TEST (LevelAdvice, SaysByHowMuchToChangeTheGain)
{
    const auto adjust = [] (std::string way, std::string amount, std::string headroom)
    {
        return "We recommended to " + way + " the gain in your \nsignal chain by " + amount
               + "dB and reprocess your audio.\n\nImported audio file has " + headroom + "dB of headroom.";
    };

    const auto reduce = [] (std::string amount)
    {
        return "Imported audio file has clipping.\n\nWe recommend to REDUCE the gain in your \nsignal chain by "
               + amount + "dB and reprocess your audio.";
    };

    // The third argument counts as well as the headroom: 3.2 dB is good at -14, yet even 4.5 dB is
    // not good at -20.
    EXPECT_EQ (judgeRecordingLevels (3.2, false, -14).message,
               "Tracing levels are good!\n\nImported audio file has 3.2dB of headroom.");
    // The amount is the distance from 4.5 dB of headroom: 4.5 - 3.1 = 1.4 to reduce, 10 - 4.5 =
    // 5.5 to increase. An increase stops at 8.0, where 30 would give 25.5, and a distance of zero
    // is worded as a reduction.
    EXPECT_EQ (judgeRecordingLevels (3.1, false, 0).message, adjust ("REDUCE", "1.4", "3.1"));
    EXPECT_EQ (judgeRecordingLevels (10, false, -20).message, adjust ("INCREASE", "5.5", "10.0"));
    EXPECT_EQ (judgeRecordingLevels (30, false, -20).message, adjust ("INCREASE", "8.0", "30.0"));
    EXPECT_EQ (judgeRecordingLevels (4.5, false, -20).message, adjust ("REDUCE", "0.0", "4.5"));
    // With clipping, the third argument is added to 4.5 if it is positive: 2 gives 6.5, while -3
    // leaves 4.5.
    EXPECT_EQ (judgeRecordingLevels (0, true, 2).message, reduce ("6.5"));
    EXPECT_EQ (judgeRecordingLevels (0, true, -3).message, reduce ("4.5"));
}
