#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/compressor/Compressor1176Model.h"
#include "korvex/modules/dynamics/compressor/CompressorSSLModel.h"
#include "korvex/modules/dynamics/compressor/CompressorTracerModel.h"

#include <gtest/gtest.h>

namespace
{
using namespace support;
using Index = Halden::KorvexCompressorModel::Index;
using Ssl = ModuleRig<Halden::CompressorSSLModel>;
using Feedback = ModuleRig<Halden::Compressor1176Model>;
using Traced = ModuleRig<Halden::CompressorTracerModel>;

/** The gain in dB after this long at a level. */
double gainAfter (auto& compressor, double levelDb, double milliseconds)
{
    return getLastLevelDb (compressor.play (makeSteadyLevel (levelDb, milliseconds))) - levelDb;
}

TEST (FeedForwardCompressors, SettleOnTheirStaticCurve)
{
    const struct
    {
        double ratioControl, kneeDb, overDb, gainDb;
    } cases[] = { { 0, 0, 10, 0 },      { 0.25, 0, 10, -5 },     { 0.25, 0, -1, 0 },   { 0.25, 6, 2, -25.0 / 24 },
                  { 0.5, 0, 10, -9.8 }, { 0.505, 0, 10, -10.2 }, { 0.75, 0, 10, -15 }, { 1, 0, 10, -20 } };

    for (const auto& [ratioControl, kneeDb, overDb, gainDb] : cases)
    {
        Ssl ssl { { Index::threshold, -20 }, { Index::ratio, ratioControl }, { Index::knee, kneeDb } };
        Traced traced {
            { Index::threshold, -20 }, { Index::ratio, ratioControl }, { Index::knee, kneeDb }, { Index::attack, 1 }
        };

        EXPECT_NEAR (gainAfter (ssl, overDb - 20, 400), gainDb, 0.01) << ratioControl;
        EXPECT_NEAR (gainAfter (traced, overDb - 20, 400), gainDb, 0.01) << ratioControl;
        EXPECT_NEAR (toDecibels (ssl.getGainLeft()), gainDb, 0.01);
    }
}

TEST (SSLCompressor, MovesTenDecibelsPerAttackOrReleaseTimeInManualMode)
{
    Ssl ssl { { Index::threshold, -40 },
              { Index::ratio, 0.25 },
              { Index::autoRelease, 0 },
              { Index::attack, 10 },
              { Index::release, 100 } };

    // On top of that comes the remaining distance, 15 dB on average, over the time constant of a second.
    EXPECT_NEAR (gainAfter (ssl, 0, 10), -10.15, 0.01);
    EXPECT_NEAR (gainAfter (ssl, 0, 300), -20, 0.01);
    EXPECT_NEAR (gainAfter (ssl, -50, 100), -20 + 10.03, 0.02);
}

TEST (SSLCompressor, SmoothsItsDetectorInTheAutomaticPositions)
{
    for (const auto& [position, timeMs] : { std::pair { 0.25, 37.4 }, { 0.5, 74.8 }, { 1.0, 18.7 } })
    {
        Ssl ssl { { Index::threshold, -20 }, { Index::ratio, 0.25 }, { Index::autoRelease, position } };
        const double detectedDb = 10 * std::log10 (1 - std::exp (-1.0));
        EXPECT_NEAR (gainAfter (ssl, 0, timeMs), -(detectedDb + 20) / 2, 0.01) << timeMs;
    }
}

TEST (TracedCompressor, TakesItsTimesFromTheDivisors)
{
    Traced traced { { Index::threshold, -40 }, { Index::ratio, 0.25 },         { Index::attack, 10 },
                    { Index::release, 50 },    { Index::invRatioAttackFF, 0 }, { Index::invRatioReleaseFF, 0 } };
    EXPECT_NEAR (gainAfter (traced, 0, 50), 0, 1e-5);

    traced.set (Index::invRatioAttackFB, 0.5);
    EXPECT_NEAR (gainAfter (traced, 0, 20), -20 * (1 - std::exp (-1.0)), 0.02);

    traced.set (Index::invRatioAttackFF, 1);
    traced.set (Index::invRatioReleaseFB, 0.25);
    EXPECT_NEAR (gainAfter (traced, 0, 100), -20, 0.01);
    EXPECT_NEAR (gainAfter (traced, -50, 200), -20 * std::exp (-1.0), 0.02);

    traced.set (Index::invRatioReleaseFB, 0);
    traced.set (Index::invRatioReleaseFF, 0.5);
    EXPECT_NEAR (gainAfter (traced, -50, 50), -20 * std::exp (-1.0) + 5, 0.02);
}

TEST (Compressors, LinkSignedSamples)
{
    const auto loud = makeSteadyLevel (0, 200), silence = makeSteadyLevel (-400, 200);
    auto inverted = loud;
    std::ranges::transform (loud, inverted.begin(), std::negate());

    Ssl ssl { { Index::threshold, -20 }, { Index::ratio, 0.25 } };
    ssl.play (loud, silence);
    EXPECT_NEAR (toDecibels (ssl.getGainLeft()), -10, 0.01);
    EXPECT_EQ (ssl.getGainRight(), 1);

    ssl.set (Index::stereoLink, 1);
    ssl.play (loud, silence);
    EXPECT_NEAR (toDecibels (ssl.getGainLeft()), -6.99, 0.01);
    EXPECT_NEAR (toDecibels (ssl.getGainRight()), -6.99, 0.01);

    ssl.play (loud, inverted);
    EXPECT_EQ (ssl.getGainLeft(), 1);
}

TEST (Compressors, ApplyLevelsMakeUpMixAndTheSideChainFilter)
{
    Ssl ssl { { Index::threshold, -20 }, { Index::ratio, 0.75 }, { Index::inputLevel, 6 }, { Index::outputLevel, -2 } };
    EXPECT_NEAR (gainAfter (ssl, -60, 10), 4, 1e-4);

    ssl.set (Index::autoMakeupGain, 1);
    ssl.set (Index::autoMakeupOffset, -3);
    const double makeUpAtRatio50 = std::pow (20, 0.287 * std::pow (50, -0.195261)) * (0.927 * std::log (50) + 1.63127);
    EXPECT_NEAR (gainAfter (ssl, -60, 10), 6 + toDecibels (makeUpAtRatio50) - 3, 1e-4);

    ssl.set (Index::dryLevel, 1);
    ssl.set (Index::wetLevel, 0);
    EXPECT_NEAR (gainAfter (ssl, 0, 10), 0, 1e-9);

    Ssl deafToBass { { Index::threshold, -20 }, { Index::sideChainFrequency, 500 } };
    EXPECT_NEAR (deafToBass.measureSineGainDb (50), 0, 1e-4);
    EXPECT_LT (deafToBass.measureSineGainDb (5000), -15);
}

TEST (Compressor1176, PutsFullScaleWhereItsRatioSaysAndDoesNothingAtZeroThreshold)
{
    for (const auto& [thresholdDb, ratio] :
         { std::pair { -20.0, 4.0 }, { -10.0, 1.5 }, { -30.0, 20.0 }, { -4e-6, 8.0 } })
    {
        Feedback compressor { { Index::threshold, thresholdDb }, { Index::ratio, ratio }, { Index::attack, 5 } };
        EXPECT_NEAR (gainAfter (compressor, thresholdDb - 1, 20), 0, 1e-5);
        EXPECT_NEAR (gainAfter (compressor, 0, 1000), thresholdDb - thresholdDb / ratio, 0.03) << thresholdDb;
    }

    Feedback open { { Index::attack, 0.5 } };
    EXPECT_NEAR (gainAfter (open, 12, 100), 0, 1e-5);
}

TEST (Compressor1176, ReleasesExponentiallyAndNeverFreezes)
{
    Feedback compressor { { Index::threshold, -20 }, { Index::attack, 10 }, { Index::release, 88 } };
    const double settledDb = gainAfter (compressor, 0, 500);
    EXPECT_NEAR (gainAfter (compressor, -40, 1.2 * 10 + 88), settledDb * std::exp (-1.0), 0.01);

    // After a long loud passage the automatic release holds on for longer than after a short one.
    gainAfter (compressor, -40, 1000);
    compressor.set (Index::autoRelease, 1);
    compressor.play (makeSine (1000, Feedback::rate, 960));
    const double afterShortDb = gainAfter (compressor, -40, 100);
    compressor.play (makeSine (1000, Feedback::rate, 96000));
    EXPECT_LT (gainAfter (compressor, -40, 100), afterShortDb - 3);

    compressor.set (Index::autoRelease, 0);
    EXPECT_NEAR (gainAfter (compressor, -40, 1000), 0, 0.01);
}
} // namespace
