/*
 * Compares a limiter's gain computer, which works in blocks, with a plain model that takes one
 * sample at a time. The model runs twice beside it: once with the block kernels' own logarithm and
 * exponential, where the gains must match to the bit, and once with the C library's, where a small
 * relative error is allowed. Detector power and smoothed gain are kept per channel from block to
 * block, so both models must take each sample once and in order, in the same mono or stereo
 * grouping as the computer.
 */
#include "halden/dsp/Decibels.h"
#include "halden/dsp/ExpLogBlocks.h"
#include "korvex/modules/dynamics/limiter/LimiterGainComputer.h"
#include "platform/Cpu.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
using namespace Halden;

struct Settings
{
    float link, makeUpDb, kneeDb, smoothingMs;
};

/** The gain computer's steps, one sample at a time, with its logarithm and exponential given. */
template <typename Log, typename Exp>
struct PlainGainComputer
{
    PlainGainComputer (const Settings& settings, float rate, Log logToUse, Exp expToUse)
        : link (settings.link),
          makeUpDb (settings.makeUpDb),
          kneeDb (settings.kneeDb),
          onsetPower (decibelsToGain (2 * threshold - settings.kneeDb)),
          attackStep (-tenDecibelStep (attackMs, rate)),
          releaseStep (tenDecibelStep (releaseMs, rate)),
          log (logToUse),
          exp (expToUse)
    {
        for (auto& detector : detectors)
            detector.setSmoothingTime (settings.smoothingMs, rate);
    }

    float gainOf (int channel, float x)
    {
        const float power = detectors[(size_t) channel].process (x);
        float targetDb = 0;

        // Below the onset the target stays 0 and no logarithm is taken. A NaN power also fails
        // this comparison and is treated as quiet.
        if (power > onsetPower)
        {
            const float levelDb = log (power) * (10 / std::numbers::ln10_v<float>);
            // Runs from 0 at the start of the knee to kneeDb at its end, with the threshold in the
            // middle.
            const float intoKnee = levelDb - threshold + kneeDb / 2;
            // At the threshold a 6 dB knee gives -0.5 * 3 * 3 / 6 * 0.99, about -0.74 dB. With no
            // knee the first condition cannot hold, so there is no division by zero, and the
            // minimum keeps rounding near the onset from turning into a boost.
            targetDb = intoKnee > 0 && intoKnee < kneeDb ? -0.5f * intoKnee * intoKnee / kneeDb * slope
                                                         : std::min (0.0f, (threshold - levelDb) * slope);
        }

        auto& gainDb = gainsDb[(size_t) channel];
        // A target above the present gain is approached with the positive release step, a lower
        // one with the negative attack step.
        gainDb = stepTowards (gainDb, targetDb, targetDb > gainDb ? releaseStep : attackStep);
        const float totalDb = gainDb + makeUpDb;
        // Exactly 0 dB gives exactly 1, whatever the exponential would round to.
        return totalDb == 0 ? 1.0f : exp (totalDb * (std::numbers::ln10_v<float> / 20));
    }

    std::array<float, 2> stereo (float left, float right)
    {
        // Both channels must advance before they are linked, since each call moves its own
        // detector and gain.
        const float gainLeft = gainOf (0, left), gainRight = gainOf (1, right);
        // With a link of 0.5 and gains of 0.5 and 1, the shared part is 0.25 and the results are
        // 0.5 and 0.75. A full link gives both channels the lower gain.
        const float shared = std::min (gainLeft, gainRight) * link;
        return { (1 - link) * gainLeft + shared, (1 - link) * gainRight + shared };
    }

    // The test sets the computer to these same values; the slope of 0.99 belongs to its ratio of
    // 100. A change here needs the same change there.
    static constexpr float threshold = -0.2f, slope = 1 - 1 / 100.0f, attackMs = 1, releaseMs = 300;
    const float link, makeUpDb, kneeDb, onsetPower, attackStep, releaseStep;
    Log log;
    Exp exp;
    std::array<PowerDetector<float>, 2> detectors;
    std::array<float, 2> gainsDb {};
};

// Runs the block function on a single value in place, so that the model gets the kernels' rounding
// and not the C library's.
float logOfOne (float x)
{
    ExpLogBlocks::logOfEach (&x, &x, 1);
    return x;
}

float expOfOne (float x)
{
    ExpLogBlocks::expOfEach (&x, &x, 1);
    return x;
}
} // namespace

// In blocks of any length, mono and stereo, the gains are those of the plain steps one sample at a time, to the bit
// where those take the same logarithms and exponentials, and within -130 dB where they take the C library's: with and
// without the link, a make-up, a knee and smoothing; through loud and quiet bursts with a not-a-number and an infinity,
// and in both kernels.
TEST (LimiterGainComputer, GivesThePlainStepsGainsInBlocksOfAnyLength)
{
    constexpr float rate = 96000;
    constexpr double drive = 8;
    // Every fifth block is mono, which with these ten lengths falls on 257 and 2048.
    const int lengths[] { 1, 255, 256, 257, 0, 1000, 7, 513, 2048, 33 };
    const Settings settings[] { { 0, 0, 0, 1e-9f }, { 0.5f, 1.5f, 6, 1e-9f }, { 1, 0, 0, 2 }, { 0.25f, 0, 3, 0.5f } };

    for (const bool isPortable : { false, true })
    {
        // Chosen before the computer is set up and the model takes its first logarithm, so that
        // both run under the same choice.
        platform::setPortableKernelsOnly (isPortable);

        for (const auto& setting : settings)
        {
            LimiterGainComputer computer;
            computer.setSampleRate (rate);
            computer.setThreshold (PlainGainComputer<int, int>::threshold);
            computer.setRatio (100);
            computer.setKnee (setting.kneeDb);
            computer.setAttack (1);
            computer.setRelease (300);
            computer.setSmoothingTime (setting.smoothingMs);
            computer.setMakeUp (setting.makeUpDb);
            computer.setStereoLink (setting.link);

            PlainGainComputer same (setting, rate, logOfOne, expOfOne);
            PlainGainComputer library (
                setting, rate, [] (float x) { return std::log (x); }, [] (float x) { return std::exp (x); });

            auto signal = support::makeNoiseAndBursts<double> (20000);

            // Smoothed, an infinity would stay in the power for good.
            if (setting.smoothingMs < 1e-3f)
            {
                signal[0][3000] = std::numeric_limits<double>::quiet_NaN();
                signal[1][9000] = std::numeric_limits<double>::infinity();
            }

            double worst = 0;
            size_t at = 0;

            for (size_t turn = 0; at < signal[0].size(); ++turn)
            {
                const int n = std::min (lengths[turn % std::size (lengths)], (int) (signal[0].size() - at));
                const bool isStereo = turn % 5 != 3;
                std::vector<double> left ((size_t) n), right ((size_t) n);
                int numVisits = 0;

                // The callback counts an index only when it is the next one due. A skipped index
                // stalls the count, which then falls short of n.
                if (isStereo)
                    computer.processStereo (&signal[0][at], &signal[1][at], drive, left.data(), right.data(), n,
                                            [&] (int i) { numVisits += i == numVisits; });
                else
                    computer.processMono (&signal[0][at], drive, left.data(), n,
                                          [&] (int i) { numVisits += i == numVisits; });

                ASSERT_EQ (numVisits, n);

                for (int i = 0; i < n; ++i)
                {
                    // The drive is applied in double and the product then rounded to float.
                    // Rounding the sample first could change the last bit.
                    const auto x = [&] (int channel)
                    { return (float) (drive * signal[(size_t) channel][at + (size_t) i]); };
                    // Called once per sample, as each call advances the model. In mono the second
                    // value only fills the array and is not compared.
                    const auto expected =
                        isStereo ? same.stereo (x (0), x (1)) : std::array { same.gainOf (0, x (0)), 0.0f };
                    const auto old =
                        isStereo ? library.stereo (x (0), x (1)) : std::array { library.gainOf (0, x (0)), 0.0f };

                    for (int channel = 0; channel < (isStereo ? 2 : 1); ++channel)
                    {
                        const double gain = (channel == 0 ? left : right)[(size_t) i];
                        ASSERT_EQ (std::bit_cast<std::uint64_t> (gain),
                                   std::bit_cast<std::uint64_t> ((double) expected[(size_t) channel]))
                            << "at " << at + (size_t) i << ", channel " << channel;
                        // The error is relative to the library's gain, so the bound of -130 dB
                        // below means about 3.2e-7 of it.
                        worst = std::max (worst, std::abs (gain - old[(size_t) channel]) / old[(size_t) channel]);
                    }
                }

                at += (size_t) n;
            }

            EXPECT_LT (worst, decibelsToGain (-130.0)) << "link " << setting.link;
        }
    }

    // The choice outlasts this test, so it is put back for those that run after it.
    platform::setPortableKernelsOnly (false);
}
