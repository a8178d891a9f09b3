#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/dynamics/KorvexClipperProcessor.h"
#include "korvex/modules/dynamics/KorvexGateProcessor.h"

#include <gtest/gtest.h>

namespace
{
using namespace support;
using Gate = ModuleRig<Halden::KorvexGateProcessor>;
using Clipper = ModuleRig<Halden::KorvexClipperProcessor>;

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
    EXPECT_NEAR (gainAfter (gate, -19, 10), 8.0 / 9, 1e-4);
    EXPECT_NEAR (gainAfter (gate, -21, 19.5), 8.0 / 9, 1e-4);
    EXPECT_NEAR (gainAfter (gate, -21, 30.5), 8.0 / 81, 1e-3);

    gate.set (Index::range, 75);
    EXPECT_NEAR (gainAfter (gate, -21, 400), 0.25, 1e-6);
}

TEST (Gate, GatesEachChannelByItsOwnFilteredDetector)
{
    using Index = Gate::Index;
    Gate gate { { Index::status, 1 }, { Index::release, 10 } };
    const auto bass = makeSine (50, Gate::rate, 24 * 512, 0.5), treble = makeSine (3000, Gate::rate, 24 * 512, 0.5);
    EXPECT_NEAR (getPeak (std::span<const double> (gate.play (bass, treble)[0]).last (2000)), 0.5, 1e-3);

    gate.set (Index::sideChainCutoff, 500);
    const auto [left, right] = gate.play (bass, treble);
    EXPECT_LT (getPeak (std::span (left).last (2000)), 1e-6);
    EXPECT_NEAR (getPeak (std::span (right).last (2000)), 0.5, 1e-3);

    EXPECT_EQ (gate.getChannel (0).getInputCopy()[511], bass.back());
    EXPECT_EQ (gate.getChannel (0).getOutputCopy()[511], left.back());
    EXPECT_NEAR (gate.getChannel (1).getOutputLevel(), 0.5, 1e-3);
}

TEST (Clipper, FollowsItsKnee)
{
    using Index = Clipper::Index;

    const struct
    {
        double ceiling, softness, levelDb, reductionDb;
    } cases[] = { { 0.5, 0, -6, 12 },     { 0.5, 0, -19, 0 }, { 0.5, 1, -18, 4.5 }, { 0.5, 1, -36, 0 },
                  { 0.5, 1, -27, 1.125 }, { 0.5, 1, 6, 24 },  { 1, 1, -0.1, 0 },    { 1, 1, 3, 3 } };

    for (const auto& [ceiling, softness, levelDb, reductionDb] : cases)
    {
        Clipper clipper { { Index::ceiling, ceiling }, { Index::softness, softness }, { Index::outputGain, 0.5 } };
        const double sample = -fromDecibels (levelDb);
        const auto output = clipper.play ({ 0, sample });

        EXPECT_EQ (output[0], 0);
        EXPECT_NEAR (toDecibels (output[1] / sample), 12 - reductionDb, 1e-4) << levelDb;
        EXPECT_NEAR (toDecibels (clipper.getClippedCopy()[1] / clipper.getInputCopy()[1]), -reductionDb, 1e-4);
        EXPECT_NEAR (clipper.getGainReductionDb(), reductionDb, 1e-4);

        clipper.set (Index::status, 0);
        clipper.play ({ 0, sample });
        EXPECT_EQ (clipper.getGainBuffer()[1], 1);
    }
}
} // namespace
