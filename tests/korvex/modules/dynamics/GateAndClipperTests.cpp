/*
 * Checks a gate and a clipper against gains worked out by hand, and the gate also against a plain
 * model that runs one sample at a time. The model reads its settings back from the gate under
 * test, then takes the same input as the gate's blocks, and the two must agree bit for bit in
 * samples and meter levels. Both carry their gain, hold timer, filter and meter from block to
 * block, so the model has to take exactly the samples that the gate was given, in the same order.
 * The clipper is checked on single samples around its knee.
 */
#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/KorvexClipperProcessor.h"
#include "korvex/modules/dynamics/KorvexGateProcessor.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
using namespace support;
using Gate = ModuleRig<Halden::KorvexGateProcessor>;
using Clipper = ModuleRig<Halden::KorvexClipperProcessor>;

// Returns the linear gain on the last sample of a steady level. The gate is not reset, so
// successive calls continue one another and their times add up.
double gainAfter (Gate& gate, double levelDb, double milliseconds)
{
    return fromDecibels (getLastLevelDb (gate.play (makeSteadyLevel (levelDb, milliseconds))) - levelDb);
}

TEST (Gate, OpensHoldsAndClosesOnTime)
{
    using Index = Gate::Index;
    Gate gate { { Index::status, 1 }, { Index::attack, 10 }, { Index::hold, 20 }, { Index::release, 30 } };
    EXPECT_NEAR (gainAfter (gate, -21, 400), 0, 1e-9);

    gate.reset();
    // An attack time shrinks the distance to the target to 1/9. From a closed gate, 10 ms
    // therefore reach 1 - 1/9 = 8/9.
    EXPECT_NEAR (gainAfter (gate, -19, 10), 8.0 / 9, 1e-4);
    // 19.5 ms is still inside the 20 ms hold, so the gain has not moved.
    EXPECT_NEAR (gainAfter (gate, -21, 19.5), 8.0 / 9, 1e-4);
    // The first 0.5 ms uses up the hold and the other 30 ms are one release time, which leaves 1/9
    // of 8/9, or 8/81.
    EXPECT_NEAR (gainAfter (gate, -21, 30.5), 8.0 / 81, 1e-3);

    // A range of 75 percent puts the closed gain at 1 - 0.75 = 0.25. That is above the present
    // 8/81, so the gain rises to it although the input is under the threshold.
    gate.set (Index::range, 75);
    EXPECT_NEAR (gainAfter (gate, -21, 400), 0.25, 1e-6);
}

TEST (Gate, GatesEachChannelByItsOwnFilteredDetector)
{
    using Index = Gate::Index;
    Gate gate { { Index::status, 1 }, { Index::release, 10 } };
    const auto bass = makeSine (50, Gate::rate, 24 * 512, 0.5), treble = makeSine (3000, Gate::rate, 24 * 512, 0.5);
    EXPECT_NEAR (getPeak (std::span<const double> (gate.play (bass, treble)[0]).last (2000)), 0.5, 1e-3);

    // The filter acts on the detector only: the 50 Hz tone no longer opens its channel, while the
    // 3 kHz tone opens the other and comes out at its full 0.5.
    gate.set (Index::sideChainCutoff, 500);
    const auto [left, right] = gate.play (bass, treble);
    EXPECT_LT (getPeak (std::span (left).last (2000)), 1e-6);
    EXPECT_NEAR (getPeak (std::span (right).last (2000)), 0.5, 1e-3);

    // The signals are 24 whole blocks of 512 samples, so index 511 of the copies is the last
    // sample played.
    EXPECT_EQ (gate.getChannel (0).getInputCopy()[511], bass.back());
    EXPECT_EQ (gate.getChannel (0).getOutputCopy()[511], left.back());
    EXPECT_NEAR (gate.getChannel (1).getOutputLevel(), 0.5, 1e-3);
}

struct GateSettings
{
    // Plain units, as the gate takes them. The range is a percentage, and a cutoff under 10, such
    // as 0 or 9, leaves the detector unfiltered.
    float attackMs, holdMs, releaseMs, thresholdDb, range, cutoff;
};

/** One channel of the gate, its steps one sample at a time as they stand written: the detector's filter, the target,
    the opening, the hold and the closing, and the output's meter. */
struct PlainGate
{
    /** With the settings as the gate holds them. */
    explicit PlainGate (const Gate& gate)
        : attack (coefficient (gate.getParameterPlainValue (Gate::Index::attack))),
          release (coefficient (gate.getParameterPlainValue (Gate::Index::release))),
          hold (gate.getParameterPlainValue (Gate::Index::hold) / 1000.0f),
          threshold (std::pow (10.0f, gate.getParameterPlainValue (Gate::Index::threshold) * 0.05f)),
          closedGain (1.0 - gate.getParameterPlainValue (Gate::Index::range) * 0.01),
          isFiltered (gate.getParameterPlainValue (Gate::Index::sideChainCutoff) >= 10)
    {
        filter.init (MatchedBiquad::Type::highPass, 10, MatchedBiquad::butterworthQ, Gate::rate);
        filter.setFrequency (std::max (gate.getParameterPlainValue (Gate::Index::sideChainCutoff), 10.0f));
    }

    static float coefficient (float ms)
    {
        // After the given time the distance to the target has shrunk to exp (-ln 9) = 1/9. The
        // rounding to float is part of the result, since the samples are compared to the bit.
        return (float) std::exp (-std::log (9.0) / ((double) Gate::rate * ms * 0.001));
    }

    double take (double x)
    {
        // The filter writes to a copy, so that the output is made from the unfiltered sample.
        double side = x;

        if (isFiltered)
            filter.process (&x, &side, 1);

        // A level equal to the threshold opens the gate. So does a NaN, because its comparison is
        // false.
        const double target = std::abs (side) < threshold ? closedGain : 1.0;

        if (! (gain >= target))
        {
            gain = (1.0 - attack) * target + attack * gain;
            // Only a rising gain restarts the hold. The timer is left alone while closing, so a
            // closing once begun goes on without a second hold.
            holdTimer = 0;
        }
        else if (holdTimer > hold)
        {
            gain = (1.0 - release) * target + release * gain;
        }
        else
        {
            // Seconds are added up in float, like the hold time they are compared with. The
            // rounding decides on which sample the closing begins.
            holdTimer += (float) (1.0 / Gate::rate);
        }

        return follower.process (gain * x);
    }

    const double attack, release;
    const float hold;
    const double threshold, closedGain;
    const bool isFiltered;
    MatchedBiquad filter;
    PeakEnvelopeFollower follower { 200, 200, Gate::rate };
    // The gate starts open, so a quiet beginning is first held and then closed.
    double gain = 1;
    float holdTimer = 0;
};

// Mono and stereo blocks of any length, of one sample and longer than the prepared 512, give the plain steps' samples
// and meter levels to the bit, through noise and bursts, with the detector's filter on and off, short and long times,
// and every range, and into a NaN and an infinity at the end, which the meters and the detector's filter keep (each
// channel takes the NaN with some settings and the infinity with the others).
TEST (Gate, TakesEachSampleAsItsPlainStepsDoInBlocksOfAnyLength)
{
    using Index = Gate::Index;
    // The 0 checks that an empty block changes nothing, and 513, 1000 and 2048 exceed the prepared
    // 512.
    const int lengths[] { 1, 255, 512, 513, 0, 1000, 7, 2048, 33, 1 };
    const GateSettings settings[] { { 0.01f, 15, 250, -20, 100, 0 },
                                    { 1, 1, 0.01f, -30, 75, 120 },
                                    { 10, 250, 5000, -6, 0, 500 },
                                    { 0.5f, 2, 20, -60, 50, 9 } };

    constexpr size_t length = 30000, tail = 3000;
    auto signal = makeNoiseAndBurstsEndingInNanAndInfinity (length, tail);

    for (const auto& setting : settings)
    {
        // The NaN and the infinity change channels with each setting.
        std::swap (signal[0][length - tail], signal[1][length - tail]);
        Gate gate { { Index::status, 1 },
                    { Index::attack, setting.attackMs },
                    { Index::hold, setting.holdMs },
                    { Index::release, setting.releaseMs },
                    { Index::threshold, setting.thresholdDb },
                    { Index::range, setting.range },
                    { Index::sideChainCutoff, setting.cutoff } };
        // Built after the gate, because each model takes the parameter values that the gate holds.
        std::array plain { PlainGate (gate), PlainGate (gate) };
        size_t at = 0;

        for (size_t turn = 0; at < signal[0].size(); ++turn)
        {
            const auto n = std::min ((size_t) lengths[turn % std::size (lengths)], signal[0].size() - at);
            // Every fourth block is mono. The right channel's model then takes no samples, just as
            // the gate's right channel is given none.
            const bool isStereo = turn % 4 != 2;
            // The gate works in place on these copies, which leaves the signal intact for the
            // model.
            std::array<std::vector<double>, 2> output {
                std::vector (signal[0].begin() + (long) at, signal[0].begin() + (long) (at + n)),
                std::vector (signal[1].begin() + (long) at, signal[1].begin() + (long) (at + n))
            };

            if (isStereo)
                gate.processStereo (output[0].data(), output[1].data(), output[0].data(), output[1].data(), (int) n);
            else
                gate.processMono (output[0].data(), output[0].data(), (int) n);

            for (size_t channel = 0; channel < (isStereo ? 2u : 1u); ++channel)
            {
                for (size_t i = 0; i < n; ++i)
                {
                    // Comparing bits lets a NaN match itself and tells -0 from +0.
                    ASSERT_EQ (std::bit_cast<std::uint64_t> (output[channel][i]),
                               std::bit_cast<std::uint64_t> (plain[channel].take (signal[channel][at + i])))
                        << "at " << at + i << ", channel " << channel << ", threshold " << setting.thresholdDb;
                }

                EXPECT_EQ (std::bit_cast<std::uint64_t> (gate.getChannel ((int) channel).getOutputLevel()),
                           std::bit_cast<std::uint64_t> (plain[channel].follower.getEnvelope()));
                // Up to the NaN and the infinity, meter and filter must be finite, so that the
                // matches before them are between real numbers.
                EXPECT_TRUE (at + n > length - tail
                             || (std::isfinite (plain[channel].follower.getEnvelope())
                                 && std::isfinite (plain[channel].filter.getState().y1)));

                // An empty block has no last sample to compare, and index n - 1 is looked up in
                // the copy only for blocks of up to 512.
                const bool isCopiedWhole = n > 0 && n <= 512;
                EXPECT_TRUE (! isCopiedWhole
                             || std::bit_cast<std::uint64_t> (gate.getChannel ((int) channel).getOutputCopy()[n - 1])
                                    == std::bit_cast<std::uint64_t> (output[channel].back()));
            }

            at += n;
        }
    }
}

TEST (Clipper, FollowsItsKnee)
{
    using Index = Clipper::Index;

    const struct
    {
        // The cases put a ceiling of 0.5 at -18 dB: -6 dB less 12 dB. Full softness fits a
        // quadratic knee 36 dB wide around it, from -36 to 0 dB. At -27 dB, 9 dB into the knee,
        // the reduction is 9 * 9 / 72 = 1.125 dB, and at the ceiling 18 * 18 / 72 = 4.5 dB.
        double ceiling, softness, levelDb, reductionDb;
    } cases[] = { { 0.5, 0, -6, 12 },     { 0.5, 0, -19, 0 }, { 0.5, 1, -18, 4.5 }, { 0.5, 1, -36, 0 },
                  { 0.5, 1, -27, 1.125 }, { 0.5, 1, 6, 24 },  { 1, 1, -0.1, 0 },    { 1, 1, 3, 3 } };

    for (const auto& [ceiling, softness, levelDb, reductionDb] : cases)
    {
        Clipper clipper { { Index::ceiling, ceiling }, { Index::softness, softness }, { Index::outputGain, 0.5 } };
        // A negative sample shows that the knee goes by the magnitude and that the sign survives.
        const double sample = -fromDecibels (levelDb);
        const auto output = clipper.play ({ 0, sample });

        EXPECT_EQ (output[0], 0);
        // The output gain of 0.5 stands for 12 dB, from which the reduction is taken.
        EXPECT_NEAR (toDecibels (output[1] / sample), 12 - reductionDb, 1e-4) << levelDb;
        // The clipped copy holds the signal before the output gain, so the 12 dB are missing here.
        EXPECT_NEAR (toDecibels (clipper.getClippedCopy()[1] / clipper.getInputCopy()[1]), -reductionDb, 1e-4);
        EXPECT_NEAR (clipper.getGainReductionDb(), reductionDb, 1e-4);

        clipper.set (Index::status, 0);
        clipper.play ({ 0, sample });
        EXPECT_EQ (clipper.getGainBuffer()[1], 1);
    }
}
} // namespace
