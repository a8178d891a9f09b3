/*
 * Compares three compressors with gains worked out by hand. Most tests play a steady level through
 * a ModuleRig at 48 kHz and read the gain from the last sample, and later calls on the same
 * compressor go on from the state the earlier ones left. The 1176's gain computer is also run
 * against PlainFeedbackDetector, a sample-by-sample reference, which it must match to the bit when
 * both use the same exponential.
 */
#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/compressor/Compressor1176Model.h"
#include "korvex/modules/dynamics/compressor/CompressorSSLModel.h"
#include "korvex/modules/dynamics/compressor/CompressorTracerModel.h"

#include "halden/dsp/Decibels.h"
#include "halden/dsp/ExpPair.h"

#include <gtest/gtest.h>

#include <bit>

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
    // Reads the gain at the last sample alone, so the duration decides how far an attack or
    // release has got. Envelopes are not reset between calls.
    return getLastLevelDb (compressor.play (makeSteadyLevel (levelDb, milliseconds))) - levelDb;
}

TEST (FeedForwardCompressors, SettleOnTheirStaticCurve)
{
    // The gains show what the ratio control means: 0.25 is 2:1, 0.5 is 50:1, and beyond that the
    // slope exceeds 1, so at 0.75 10 dB over costs 15 dB and the output falls as the input rises.
    // The knee row is half of (2 + 3)^2 / (2 * 6), which is 25 / 24.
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
    // At 0 dB the signal is 40 dB over the threshold, and 2:1 makes the target -20 dB. The three
    // measurements below follow on from one another: halfway down, settled, then halfway back.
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
        // After one time constant a mean-square detector has reached 1 - 1/e of the power, or
        // -1.99 dB. That is 18.01 dB over the threshold, and 2:1 turns it into a gain of -9 dB.
        const double detectedDb = 10 * std::log10 (1 - std::exp (-1.0));
        EXPECT_NEAR (gainAfter (ssl, 0, timeMs), -(detectedDb + 20) / 2, 0.01) << timeMs;
    }
}

TEST (TracedCompressor, TakesItsTimesFromTheDivisors)
{
    Traced traced { { Index::threshold, -40 }, { Index::ratio, 0.25 },         { Index::attack, 10 },
                    { Index::release, 50 },    { Index::invRatioAttackFF, 0 }, { Index::invRatioReleaseFF, 0 } };
    // With these divisors at 0 the times become infinite, so the gain does not move although the
    // target is -20 dB.
    EXPECT_NEAR (gainAfter (traced, 0, 50), 0, 1e-5);

    traced.set (Index::invRatioAttackFB, 0.5);
    // The FB divisor gives an exponential approach with a time constant of 10 / 0.5 = 20 ms, so
    // one constant covers 1 - 1/e of the way.
    EXPECT_NEAR (gainAfter (traced, 0, 20), -20 * (1 - std::exp (-1.0)), 0.02);

    traced.set (Index::invRatioAttackFF, 1);
    traced.set (Index::invRatioReleaseFB, 0.25);
    EXPECT_NEAR (gainAfter (traced, 0, 100), -20, 0.01);
    // The release works the same way: 50 / 0.25 = 200 ms leaves 1/e of the 20 dB.
    EXPECT_NEAR (gainAfter (traced, -50, 200), -20 * std::exp (-1.0), 0.02);

    traced.set (Index::invRatioReleaseFB, 0);
    traced.set (Index::invRatioReleaseFF, 0.5);
    // The FF divisor moves at a constant speed instead, 10 dB per 50 / 0.5 = 100 ms, which adds 5
    // dB in 50 ms to where the previous line ended.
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
    // Full link feeds both detectors the average of the two channels. Half the amplitude is -6.02
    // dB, 13.98 dB over the threshold, and 2:1 halves that to 6.99.
    EXPECT_NEAR (toDecibels (ssl.getGainLeft()), -6.99, 0.01);
    EXPECT_NEAR (toDecibels (ssl.getGainRight()), -6.99, 0.01);

    // The average is taken before the magnitude, so opposite signs cancel and the detector hears
    // nothing.
    ssl.play (loud, inverted);
    EXPECT_EQ (ssl.getGainLeft(), 1);
}

TEST (Compressors, ApplyLevelsMakeUpMixAndTheSideChainFilter)
{
    Ssl ssl { { Index::threshold, -20 }, { Index::ratio, 0.75 }, { Index::inputLevel, 6 }, { Index::outputLevel, -2 } };
    EXPECT_NEAR (gainAfter (ssl, -60, 10), 4, 1e-4);

    ssl.set (Index::autoMakeupGain, 1);
    ssl.set (Index::autoMakeupOffset, -3);
    // The ratio in this formula is 50 although the control stands at 0.75, beyond its 50:1
    // position. The result is about 17.9 dB.
    const double makeUpAtRatio50 = std::pow (20, 0.287 * std::pow (50, -0.195261)) * (0.927 * std::log (50) + 1.63127);
    // The output level of -2 dB is absent from the sum: the automatic make-up and its offset take
    // its place.
    EXPECT_NEAR (gainAfter (ssl, -60, 10), 6 + toDecibels (makeUpAtRatio50) - 3, 1e-4);

    ssl.set (Index::dryLevel, 1);
    ssl.set (Index::wetLevel, 0);
    // The dry path bypasses the input level as well, so a gain of exactly 0 dB remains.
    EXPECT_NEAR (gainAfter (ssl, 0, 10), 0, 1e-9);

    Ssl deafToBass { { Index::threshold, -20 }, { Index::sideChainFrequency, 500 } };
    EXPECT_NEAR (deafToBass.measureSineGainDb (50), 0, 1e-4);
    EXPECT_LT (deafToBass.measureSineGainDb (5000), -15);
}

struct FeedbackSettings
{
    float thresholdDb, ratio, attackMs, releaseMs;
    bool autoRelease;
    float link;
};

/** The 1176's detector, one sample at a time, its steps as they stand written, with its exponential given. */
template <typename Exp>
struct PlainFeedbackDetector
{
    PlainFeedbackDetector (const FeedbackSettings& settings, float rate, Exp expToUse)
        : threshold (Halden::decibelsToGain (settings.thresholdDb)),
          link (settings.link),
          exp (expToUse)
    {
        // The scale turns the envelope into the logarithm of the gain. At -20 dB and 4:1 full
        // scale should get -15 dB: the excess is 0.1778 - 0.1 = 0.0778, the scale -22.19, and exp
        // (-22.19 * 0.0778) gives 0.1778 again. At 0 dB the division would be 0 / 0, so 1 stands
        // in; the scale is then positive and gainOf keeps returning 1.
        const double fullScaleGainDb = settings.thresholdDb * (1.0 - 1.0 / settings.ratio);
        const double excess =
            Halden::decibelsToGain (fullScaleGainDb) - Halden::decibelsToGain<double> (settings.thresholdDb);
        scale = (float) ((settings.thresholdDb == 0 ? 1.0 : fullScaleGainDb / 20 / excess) * std::numbers::ln10);

        // Rates are fractions per sample. An attack of 5 ms at 96 kHz gives 1/480, and a release
        // of 20 ms gives 1/2496 because 1.2 times the attack is added to it.
        const float attackRate = 1000.0f / (settings.attackMs * rate);
        const float releaseRate = 1000.0f / ((1.2f * settings.attackMs + settings.releaseMs) * rate);
        attack = attackRate;
        release = settings.autoRelease ? releaseRate * 8.2f : releaseRate;

        if (settings.autoRelease)
        {
            slowAttack = attackRate / 14.5f;
            slowCoupling = releaseRate * 8.2f / 14.5f;
            slowDecay = releaseRate / 14.5f;
        }
    }

    float gainOf (size_t channel, float sample)
    {
        auto& [envelope, slow, gain] = channels[channel];
        // The detector listens to its own output, the sample times the previous gain. Overshoot
        // and gap are both taken before the envelope moves, so the order of these lines matters
        // for equality to the bit.
        const float overshoot = std::abs (sample) * gain - threshold - envelope;
        const float gap = slow - envelope;
        envelope += gap * release;
        slow -= slow * slowDecay;

        // A NaN sample fails this comparison and therefore never enters the envelope.
        if (overshoot > 0.0f)
        {
            envelope += overshoot * attack;
            slow += gap * slowCoupling + overshoot * slowAttack;
        }

        const float exponent = scale * envelope;
        return gain = exponent < -1.0e-8f ? exp (exponent) : 1.0f;
    }

    std::array<float, 2> stereo (float left, float right)
    {
        // Half the link goes across, so a link of 1 gives both channels the same average and 0
        // keeps them apart.
        const float across = link * 0.5f;
        const float linkedLeft = (1.0f - across) * left + across * right;
        const float linkedRight = (1.0f - across) * right + across * left;
        const float gainLeft = gainOf (0, linkedLeft);
        return { gainLeft, gainOf (1, linkedRight) };
    }

    const float threshold, link;
    float scale = 0, attack = 0, release = 0, slowAttack = 0, slowCoupling = 0, slowDecay = 0;
    Exp exp;
    // Envelope, slow envelope and previous gain. The gain starts at 1 because the first sample is
    // multiplied by it.
    std::array<std::array<float, 3>, 2> channels { { { 0, 0, 1 }, { 0, 0, 1 } } };
};

float expOfOne (float x)
{
    // Takes the library's own exponential in double and rounds to float at the end; another
    // rounding would spoil the comparison of bits.
    return _mm_cvtss_f32 (_mm_cvtpd_ps (Halden::ExpPair::of (_mm_set1_pd (x))));
}

// Mono and stereo, in runs of any length, the gains are those of the plain steps one sample at a time, to the bit where
// those take the same exponentials, and within -130 dB where they take the C library's: at several thresholds, ratios
// and times, with and without the automatic release and the link, through loud and quiet bursts with a NaN and an
// infinity late on.
TEST (Compressor1176, GivesThePlainStepsGainsSampleBySample)
{
    constexpr float rate = 96000;
    const int lengths[] { 1, 255, 0, 1000, 7, 513, 2048, 33 };
    const FeedbackSettings settings[] { { -20, 4, 5, 20, false, 0 },
                                        { -30, 20, 0.5f, 2000, true, 0.5f },
                                        { -4, 1.5f, 400, 1, true, 1 },
                                        { 0, 3.35f, 20, 100, false, 0.25f } };

    for (const auto& setting : settings)
    {
        Halden::Compressor1176GainComputer computer;
        computer.setSampleRate (rate);
        computer.setThreshold (setting.thresholdDb);
        computer.setRatio (setting.ratio);
        computer.setAttack (setting.attackMs);
        computer.setRelease (setting.releaseMs);
        computer.setAutoRelease (setting.autoRelease);
        computer.setStereoLink (setting.link);

        PlainFeedbackDetector same (setting, rate, expOfOne);
        PlainFeedbackDetector library (setting, rate, [] (float x) { return std::exp (x); });

        auto signal = makeNoiseAndBursts<float> (60000);
        signal[0][54000] = std::numeric_limits<float>::quiet_NaN();
        signal[1][57000] = std::numeric_limits<float>::infinity();
        double worst = 0;
        size_t at = 0;

        for (size_t turn = 0; at < signal[0].size(); ++turn)
        {
            const auto n = std::min ((size_t) lengths[turn % std::size (lengths)], signal[0].size() - at);
            // Every fifth run is mono and advances the left channel alone. As 5 and the 8 lengths
            // share no factor, each length comes up both in mono and in stereo.
            const bool isStereo = turn % 5 != 3;

            for (size_t i = at; i < at + n; ++i)
            {
                const float left = signal[0][i], right = signal[1][i];
                const auto gains = isStereo ? computer.processStereo (left, right)
                                            : Halden::StereoPair { computer.processMono (left), 0 };
                const auto expected = isStereo ? same.stereo (left, right) : std::array { same.gainOf (0, left), 0.0f };
                const auto old =
                    isStereo ? library.stereo (left, right) : std::array { library.gainOf (0, left), 0.0f };

                for (size_t channel = 0; channel < (isStereo ? 2u : 1u); ++channel)
                {
                    const float gain = channel == 0 ? gains.left : gains.right;
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (gain), std::bit_cast<std::uint32_t> (expected[channel]))
                        << "at " << i << ", channel " << channel << ", threshold " << setting.thresholdDb;
                    worst = std::max (worst, std::abs ((double) gain - old[channel]) / old[channel]);
                }
            }

            at += n;
        }

        // -130 dB is a relative error of about 3.2e-7, less than three steps of a float near 1.
        EXPECT_LT (worst, Halden::decibelsToGain (-130.0)) << "threshold " << setting.thresholdDb;
    }
}

TEST (Compressor1176, PutsFullScaleWhereItsRatioSaysAndDoesNothingAtZeroThreshold)
{
    for (const auto& [thresholdDb, ratio] :
         { std::pair { -20.0, 4.0 }, { -10.0, 1.5 }, { -30.0, 20.0 }, { -4e-6, 8.0 } })
    {
        Feedback compressor { { Index::threshold, thresholdDb }, { Index::ratio, ratio }, { Index::attack, 5 } };
        EXPECT_NEAR (gainAfter (compressor, thresholdDb - 1, 20), 0, 1e-5);
        // At full scale the reduction is the threshold minus its share by the ratio, so -20 dB at
        // 4:1 gives -15. The threshold of -4e-6 dB comes close to the 0 / 0 in the scale without
        // reaching it.
        EXPECT_NEAR (gainAfter (compressor, 0, 1000), thresholdDb - thresholdDb / ratio, 0.03) << thresholdDb;
    }

    Feedback open { { Index::attack, 0.5 } };
    EXPECT_NEAR (gainAfter (open, 12, 100), 0, 1e-5);
}

TEST (Compressor1176, ReleasesExponentiallyAndNeverFreezes)
{
    Feedback compressor { { Index::threshold, -20 }, { Index::attack, 10 }, { Index::release, 88 } };
    const double settledDb = gainAfter (compressor, 0, 500);
    // The effective release is 1.2 times the attack plus the release, here 100 ms. The decibels
    // themselves decay to 1/e because they are proportional to the envelope.
    EXPECT_NEAR (gainAfter (compressor, -40, 1.2 * 10 + 88), settledDb * std::exp (-1.0), 0.01);

    // After a long loud passage the automatic release holds on for longer than after a short one.
    gainAfter (compressor, -40, 1000);
    compressor.set (Index::autoRelease, 1);
    compressor.play (makeSine (1000, Feedback::rate, 960));
    const double afterShortDb = gainAfter (compressor, -40, 100);
    compressor.play (makeSine (1000, Feedback::rate, 96000));
    EXPECT_LT (gainAfter (compressor, -40, 100), afterShortDb - 3);

    // What the long passage stored in the slow part must not hold the gain down once the automatic
    // release is off.
    compressor.set (Index::autoRelease, 0);
    EXPECT_NEAR (gainAfter (compressor, -40, 1000), 0, 0.01);
}
} // namespace
