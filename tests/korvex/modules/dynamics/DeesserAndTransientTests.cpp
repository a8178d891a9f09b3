/*
 * Plays sines and decaying tones through a de-esser and a transient shaper and checks the gain
 * that comes out. The de-esser tests work out the expected level from threshold, ratio and output
 * gain in split, wideband and listening modes. The shaper tests compare the RMS of output and
 * input over one window of the hit, so that its start and its tail are judged apart. Settings stay
 * in a rig between measurements, so the order of the set calls matters.
 */
#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/KorvexTransientDesignerProcessor.h"
#include "korvex/modules/dynamics/deesser/KorvexDeesserProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace support;
using Shaper = ModuleRig<Halden::KorvexTransientDesignerProcessor>;

/** Split mode at 4 kHz, fully wet, with the threshold at -40 dB. */
struct Deesser : ModuleRig<Halden::KorvexDeesserProcessor>
{
    Deesser()
        : ModuleRig { { Index::listen, 0 },
                      { Index::wideband, 0 },
                      { Index::bandpass, 0 },
                      { Index::mix, 1 },
                      { Index::frequency, 3400.0 / 9400 } }
    {
    }
};

TEST (Deesser, IsFlatAtMixZeroAndBelowItsThreshold)
{
    for (const double bandpass : { 0, 1 })
    {
        for (const double frequency : { 100, 3500, 4000, 15000 })
        {
            // A new rig for each frequency keeps the filter and envelope state of one tone out of
            // the next.
            Deesser deesser;
            deesser.set (Deesser::Index::bandpass, bandpass);
            // At -45 dB the tone is 5 dB under the threshold, so the split parts must add up to
            // the input's level again.
            EXPECT_NEAR (deesser.measureSineGainDb (frequency, -45), 0, 1e-5);

            deesser.set (Deesser::Index::mix, 0);
            EXPECT_NEAR (deesser.measureSineGainDb (frequency), 0, 1e-5);
        }
    }
}

TEST (Deesser, CompressesTheBandOrEverythingFourToOne)
{
    // A sine peaking at -10 dB has an RMS level of -13.01 dB, 26.99 dB over the threshold. At 4:1
    // three quarters of that go, about -20.24 dB.
    const double expectedDb = -0.75 * (40 - 13.01);
    auto speech = makeSine (18000, Deesser::rate, 24000, fromDecibels (-10));
    std::ranges::transform (speech, makeSine (100, Deesser::rate, 24000), speech.begin(), std::plus());

    for (const double wideband : { 0, 1 })
    {
        Deesser deesser;
        deesser.set (Deesser::Index::wideband, wideband);
        deesser.set (Deesser::Index::outputGain, 0.75);
        const auto right = deesser.play (speech, speech)[1];
        const auto levelAt = [&] (double f)
        { return toDecibels (getAmplitudeAt (std::span (right).last (4800), f, Deesser::rate)); };

        EXPECT_NEAR (levelAt (18000), -10 + expectedDb + 6, 0.02);
        // In split mode the factor 0 keeps the 100 Hz tone at 0 dB, without even the output gain.
        // In wideband mode it drops with the rest, to about -14.24 dB.
        EXPECT_NEAR (levelAt (100), wideband * (expectedDb + 6), 0.02);
        EXPECT_NEAR (toDecibels (deesser.getCurrentGain()), expectedDb + 6, 0.02);
    }
}

TEST (Deesser, ListensToTheBareBandAndEndsTheChainOnlyWhileOn)
{
    Deesser deesser;
    EXPECT_FALSE (deesser.isSoloActive());

    deesser.set (Deesser::Index::listen, 1);
    EXPECT_TRUE (deesser.isSoloActive());
    // Half the amplitude is left at the split frequency itself.
    EXPECT_NEAR (deesser.measureSineGainDb (4000), -6.02, 0.01);

    deesser.set (Deesser::Index::bandpass, 1);
    EXPECT_NEAR (deesser.measureSineGainDb (4000), 0, 0.01);
    EXPECT_LT (deesser.measureSineGainDb (8000), -35);

    // Listen is still 1 here, so the status alone ends the solo.
    deesser.set (Deesser::Index::status, 0);
    EXPECT_FALSE (deesser.isSoloActive());
}

/** A hit: a tone that starts at once and dies away. */
std::vector<double> makeHit (double frequency)
{
    auto hit = makeSine (frequency, Shaper::rate, 19200, 0.5);

    // The level falls to 1/e every 4800 samples, which is 100 ms at 48 samples a millisecond.
    for (size_t i = 0; i < hit.size(); ++i)
        hit[i] *= std::exp (-(double) i / 4800);

    return hit;
}

/** The gain in dB over a stretch of milliseconds. */
double gainBetween (Shaper&& shaper, const std::vector<double>& input, size_t fromMs, size_t toMs)
{
    // Limiting would hold down the very boosts to be measured.
    shaper.set (Shaper::Index::limiter, 0);
    const auto level = [&] (std::span<const double> signal)
    { return getRms (signal.subspan (fromMs * 48, (toMs - fromMs) * 48)); };
    return toDecibels (level (shaper.play (input, input)[1]) / level (input));
}

TEST (TransientShaper, ShapesAttackAndSustainApart)
{
    using Index = Shaper::Index;
    const auto hit = makeHit (3000);

    EXPECT_NEAR (gainBetween ({ { Index::outputGain, 0.75 } }, hit, 0, 400), 10, 1e-9);

    EXPECT_GT (gainBetween ({ { Index::attack, 1 } }, hit, 0, 5), 6);
    EXPECT_LT (gainBetween ({ { Index::attack, 0 } }, hit, 0, 5), -6);
    EXPECT_NEAR (gainBetween ({ { Index::attack, 1 } }, hit, 200, 300), 0, 0.1);

    EXPECT_NEAR (gainBetween ({ { Index::sustain, 1 } }, hit, 0, 5), 0, 0.1);
    EXPECT_GT (gainBetween ({ { Index::sustain, 1 } }, hit, 200, 300), 6);
    EXPECT_LT (gainBetween ({ { Index::sustain, 0 } }, hit, 200, 300), -6);
}

TEST (TransientShaper, DetectsThroughItsFilterAndLimitsToFullScale)
{
    using Index = Shaper::Index;
    const auto hit = makeHit (9000);

    EXPECT_LT (gainBetween ({ { Index::attack, 1 }, { Index::sideChainFilter, 1 } }, hit, 0, 5), 1.5);
    // Only the band-pass switch differs from the case above, and it decides whether the detector
    // hears the 9 kHz hit.
    EXPECT_GT (gainBetween ({ { Index::attack, 1 }, { Index::sideChainFilter, 1 }, { Index::bandpass, 0 } }, hit, 0, 5),
               12);

    Shaper shaper { { Index::attack, 1 }, { Index::outputGain, 1 } };
    EXPECT_LE (getPeak (shaper.play (makeSteadyLevel (0, 3))), 1);
    EXPECT_GT (shaper.getDisplayGain(), 2);
}
} // namespace
