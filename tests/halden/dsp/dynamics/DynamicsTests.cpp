/*
 * Feeds short known signals to level detectors, gain computers and transient shapers, and compares
 * the results with values worked out from decibel and exponential formulas. Where a single number
 * would not do, a second computation gives the expected values: PlainShaper recomputes the
 * transient designer's gain, and followers fed alone stand beside followers fed in a pair. No
 * object is shared between tests, but within a test later calls build on the state that earlier
 * ones left.
 */
#include "halden/dsp/dynamics/PeakEnvelopeFollower.h"
#include "halden/dsp/dynamics/StaticCurve.h"
#include "halden/dsp/dynamics/TransientDesignerCore.h"
#include "support/PairedUpdates.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace support;

TEST (EnvelopeDetector, CoversAStepByItsTimeConstant)
{
    // The 441 samples are 10 ms at 44100 Hz, one time constant, so the detector covers 1 - 1/e =
    // 0.632 of the step. A coefficient still meant for 22050 Hz would reach 0.865.
    Halden::EnvelopeDetector<double> detector (10, 22050);
    detector.setSampleRate (44100);
    std::vector<double> step (441, -1.0);
    detector.processBlockMagnitude (step.data(), step.data(), 441);

    EXPECT_NEAR (step.back(), 1 - std::exp (-1.0), 1e-12);
}

TEST (Compressor, SettlesOnItsSlopeAboveTheThresholdOnly)
{
    // Above the -10 dB threshold the output rises by 0.25 dB per dB: an input at 0 dB is 10 dB
    // over, which gives 10 * (0.25 - 1) = -7.5 dB.
    for (const auto& [levelDb, gainDb] : { std::pair { 0.0, -7.5 }, { -6.0, -3.0 }, { -10.5, 0.0 } })
    {
        Halden::Compressor<double> compressor (0.25, -10, 1, 50, 44100);
        std::vector<double> block (4000, fromDecibels (levelDb));
        compressor.processBlock (block.data(), block.data(), 4000);

        EXPECT_NEAR (toDecibels (compressor.getGain()), gainDb, 1e-9);
        EXPECT_NEAR (toDecibels (block.back()), levelDb + gainDb, 1e-9);
    }
}

TEST (Limiter, MakesUpQuietSignalsAndHoldsLoudOnesToFullScale)
{
    Halden::Limiter<double> limiter (48000);
    limiter.configure (-1.2, 100);
    EXPECT_NEAR (limiter.processSample (0.01), 0.01 * fromDecibels (1.2 + 3.75), 1e-12);

    // Each sample is checked from the first loud one on, so the limiter gets no time to settle.
    for (const double sample : makeNoise (2000, 30))
        EXPECT_LE (std::abs (limiter.processSample (sample)), 1);
}

TEST (StaticCurve, HasAQuadraticKneeAndAllowsNegativeRatios)
{
    // Inside the knee the gain is (1 / ratio - 1) * (over + knee / 2)^2 / (2 * knee): 2 dB over
    // with a 6 dB knee gives -0.5 * 25 / 12 = -25/24. From 3 dB over, the straight line holds. The
    // 0.1 dB knee must act as none, since the formula would give -0.00625 at the threshold.
    const struct
    {
        double ratio, kneeDb, overDb, gainDb;
    } cases[] = { { 2, 0, 10, -5 }, { 2, 6, 2, -25.0 / 24 }, { 2, 6, -2, -1.0 / 24 }, { 2, 6, -3.1, 0 },
                  { 2, 6, 4, -2 },  { 2, 0.1, 0, 0 },        { -2, 0, 10, -15 },      { 4, 30, -200, 0 } };

    for (const auto& [ratio, kneeDb, overDb, gainDb] : cases)
    {
        const Halden::StaticCurve<double> curve (-20, ratio, kneeDb);
        EXPECT_NEAR (curve.getGainDb (overDb - 20), gainDb, 1e-12);
        EXPECT_NEAR (curve.getGainDbForPower (std::pow (10, (overDb - 20) / 10)), gainDb, 1e-12);
    }
}

TEST (PeakEnvelopeFollower, RisesAtOnceHoldsAndFalls)
{
    PeakEnvelopeFollower follower (200, 200, 48000);
    follower.process (-1);
    EXPECT_EQ (follower.getEnvelope(), 1);
    EXPECT_NEAR (follower.getMeanSquare(), 1 - std::exp (-1.0 / 14400), 1e-15);

    // 9600 samples are 200 ms: the envelope has fallen by one time constant, while the held peak
    // has not moved yet.
    const std::vector<double> silence (9600);
    follower.processBlock (silence.data(), 9600);
    EXPECT_EQ (follower.getHeldPeak(), 1);
    EXPECT_NEAR (follower.getEnvelope(), std::exp (-1.0), 1e-9);

    follower.processBlock (silence.data(), 3200);
    EXPECT_NEAR (follower.getHeldPeak(), std::exp (-1.0), 1e-3);
    EXPECT_EQ (follower.getSampleCount(), 12801);
    EXPECT_EQ (follower.getSumOfSquares(), 1);
}

TEST (PeakEnvelopeFollower, ResetKeepsTheEnvelopeUnlessItIsNotFinite)
{
    PeakEnvelopeFollower follower (200, 200);
    follower.process (0.5);
    follower.reset();
    EXPECT_EQ (follower.getEnvelope(), 0.5);
    EXPECT_EQ (follower.getMaximum(), 0);

    // A NaN would stay in a recursive envelope for good, so reset has to drop it, although it
    // keeps a finite value.
    follower.process (std::nan (""));
    follower.reset();
    EXPECT_EQ (follower.getEnvelope(), 0);
}

TEST (PeakEnvelopeFollower, APairFedTogetherEndsWhereEachFedAloneDoes)
{
    // A loud start and a long quiet end, so that both holds run out and the held peaks fall; the two differ in their
    // times.
    auto first = makeNoise (700, 1.0, 3), second = makeNoise (700, 0.5, 4);
    // At 1000 Hz a millisecond is one sample, so the 450 and 600 quiet samples outlast the times
    // of 200 and 300.
    std::fill (first.begin() + 250, first.end(), 0.01);
    std::fill (second.begin() + 100, second.end(), 0.0);

    std::array<PeakEnvelopeFollower, 4> followers {
        { { 200, 200, 1000 }, { 300, 300, 1000 }, { 200, 200, 1000 }, { 300, 300, 1000 } }
    };

    using Follower = PeakEnvelopeFollower;
    support::expectPairMatchesEachAlone (
        followers, first, second, 350,
        [] (Follower& follower, const double* samples, int n) { follower.processBlock (samples, n); },
        &Follower::processBlocks, &Follower::getMaximum, &Follower::getEnvelope, &Follower::getHeldPeak,
        &Follower::getSumOfSquares, &Follower::getMeanSquare, &Follower::getSampleCount);
}

TEST (PeakEnvelopeFollower, EnvelopesAloneFollowWithTheBitsOfTheWholeFollower)
{
    // Noise in bursts, each channel its own, in blocks of ragged lengths; the two followers differ in their times. It
    // ends in a pause long enough for the envelopes to fall.
    auto first = makeNoise (24000, 1.0, 5), second = makeNoise (24000, 0.5, 6);

    // Every second stretch of 3000 samples is quiet, the last of the eight included.
    for (size_t i = 0; i < first.size(); ++i)
        if ((i / 3000) % 2 == 1)
            first[i] *= 1e-3, second[i] = 0;

    std::array<PeakEnvelopeFollower, 4> followers {
        { { 200, 200, 9600 }, { 300, 300, 9600 }, { 200, 200, 9600 }, { 300, 300, 9600 } }
    };
    const size_t blockLengths[] { 0, 1, 7, 1024, 333, 4000, 64 };

    // A block of length 0 leaves start where it is; turn still advances, so the loop goes on.
    for (size_t start = 0, turn = 0; start < first.size(); ++turn)
    {
        const auto length = (int) std::min (blockLengths[turn % std::size (blockLengths)], first.size() - start);
        followers[0].processBlock (&first[start], length);
        followers[1].processBlock (&second[start], length);
        PeakEnvelopeFollower::followEnvelopes (followers[2], &first[start], followers[3], &second[start], length);
        start += (size_t) length;

        ASSERT_EQ (followers[2].getEnvelope(), followers[0].getEnvelope()) << "at " << start;
        ASSERT_EQ (followers[3].getEnvelope(), followers[1].getEnvelope()) << "at " << start;
    }

    // Shows that a fall was compared: 3000 samples are 1.04 time constants of 2880, which takes
    // 0.5 down to about 0.18.
    EXPECT_LT (followers[3].getEnvelope(), 0.25);
}

TEST (EnvelopeShaper, SettlesOnTheDifferenceOfItsEnvelopesWhenUnfiltered)
{
    Halden::EnvelopeShaper<double> shaper (44100,
                                           { .attackA = 1, .decayA = 9, .attackB = 3, .decayB = 7, .highPassHz = 0 });

    // 5000 samples are 113 ms, over twelve times the longest time of 9 ms.
    for (int i = 0; i < 5000; ++i)
        shaper.process (1);

    // Each envelope settles where its charge equals its leak, at decay / (attack + decay).
    EXPECT_NEAR (shaper.process (1).lead, 0.9 - 0.7, 1e-3);
}

TEST (TransientDesignerCore, LeavesSilenceAtItsOutputGain)
{
    TransientDesignerCore core;
    core.outputGain = 0.5;
    core.sideChainEnabled = true;
    EXPECT_EQ (core.computeGain (0), 0.5);
    EXPECT_GT (core.computeGain (1), 0.5);

    core.reset();
    EXPECT_EQ (core.computeGain (0), 0.5);
    EXPECT_EQ (core.getDisplayGain(), 1);
}

/** One envelope shaper written out plainly: a smoothed level, two leaky envelopes, and a one-pole high-pass on
    their difference. Times in milliseconds.
*/
struct PlainShaper
{
    // Each charge is the share of a gap closed per sample: 1 ms at 48000 Hz gives 1 - exp (-1 /
    // 48) = 0.021. At a high-pass of 0 Hz, t is 0, so b = 1 and a = -1.
    PlainShaper (double attackA, double decayA, double attackB, double decayB, double highPassHz, double rate)
    {
        const auto charge = [rate] (double ms) { return 1 - std::exp (-1 / (ms * 0.001 * rate)); };
        c1 = charge (attackA), c2 = charge (decayA), c3 = charge (attackB), c4 = charge (decayB);
        smoothing = std::exp (-1 / (0.01 * 0.001 * rate));
        const double t = std::tan (std::numbers::pi * highPassHz / rate);
        b = 1 / (1 + t), a = (t - 1) / (t + 1);
    }

    double process (double x)
    {
        level = std::abs (x) * (1 - smoothing) + smoothing * level;
        const double nextA = (level > envelopeA ? envelopeA + (level - envelopeA) * c1 : envelopeA) - envelopeA * c2;
        const double nextB = (level > envelopeB ? envelopeB + (level - envelopeB) * c3 : envelopeB) - envelopeB * c4;
        // Needs the envelopes of the sample before, so they are replaced only afterwards. With b =
        // 1 and a = -1 it sums the changes, which gives back the plain difference. y keeps its
        // sign as state; only the returned value is cut at 0.
        y = ((nextA - nextB) - (envelopeA - envelopeB)) * b - a * y;
        envelopeA = nextA, envelopeB = nextB;
        return std::max (0.0, y);
    }

    double c1, c2, c3, c4, smoothing, b, a;
    double level = 0, envelopeA = 0, envelopeB = 0, y = 0;
};

TEST (TransientDesignerCore, FollowsItsAttackAndSustainEnvelopesSampleBySample)
{
    constexpr double rate = 48000;
    auto hits = makeNoise (9600, 0.8);

    // A new hit starts every 3000 samples and decays to exp (-7.5) of its level, so both attacks
    // and tails occur.
    for (size_t i = 0; i < hits.size(); ++i)
        hits[i] *= std::exp (-(double) (i % 3000) / 400);

    for (const auto& [attackAmount, sustainAmount, outputGain] :
         { std::tuple { 120.0, 0.0, 1.0 }, { 0.0, -192 / 4.5, 1.0 }, { -72.0, 25.6, 0.3 } })
    {
        TransientDesignerCore core;
        core.setSampleRate ((float) rate);
        core.attackAmount = attackAmount;
        core.sustainAmount = sustainAmount;
        core.outputGain = outputGain;

        PlainShaper attack (1.0978, 11.95, 3, 11.95, 4.5, rate), sustain (1, 719.58, 0.1, 136.83, 0, rate);
        double worst = 0;

        for (const double x : hits)
        {
            // The two shapers add up in decibels before the gain is formed: an attack output of
            // 0.1 at an amount of 120 is 12 dB, a gain of 3.98.
            const double decibels = attack.process (x) * attackAmount + sustain.process (x) * sustainAmount;
            const double expected = std::pow (10, decibels / 20) * outputGain;
            worst = std::max (std::abs (core.computeGain (x) / expected - 1), worst);
        }

        EXPECT_LT (worst, 1e-9) << attackAmount << " " << sustainAmount;
    }
}
} // namespace
