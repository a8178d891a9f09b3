#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/equaliser/StudioEqModel.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace support;
using Shape = StudioEqBand::Shape;

/** Starts with both cut filters off. */
struct Eq : ModuleRig<Halden::StudioEqModel>
{
    Eq (std::initializer_list<Setting> settings = {})
        : ModuleRig { { Index::highPassStatus, 0 }, { Index::lowPassStatus, 0 } }
    {
        for (const auto& [index, plainValue] : settings)
            set (index, plainValue);
    }

    double queryDb (int filter, float frequency) const
    {
        std::vector<float> decibels;
        getMagnitudeResponse (filter, { frequency }, decibels);
        return decibels.at (0);
    }
};

using Index = Eq::Index;
using Filter = Eq::Filter;

double butterworthDb (int order, double frequency, double cutoff)
{
    const auto warp = [] (double f) { return std::tan (std::numbers::pi * f / Eq::rate); };
    return -10 * std::log10 (1 + std::pow (warp (frequency) / warp (cutoff), 2 * order));
}

TEST (StudioEq, CutsAreButterworthFiltersOfNineOrders)
{
    double slope = 0.05;

    for (const int order : { 1, 2, 3, 4, 5, 6, 8, 12, 16 })
    {
        Eq eq { { Index::highPassFrequency, 1000 },
                { Index::highPassSlope, slope },
                { Index::lowPassFrequency, 500 },
                { Index::lowPassSlope, slope } };
        EXPECT_NEAR (eq.queryDb (Filter::highPass, 700), butterworthDb (order, 1000, 700), 0.001);
        EXPECT_NEAR (eq.queryDb (Filter::lowPass, 700), butterworthDb (order, 700, 500), 0.001);
        EXPECT_NEAR (eq.measureSineGainDb (700), 0, 1e-9);

        eq.set (Index::highPassStatus, 1);
        eq.set (Index::lowPassStatus, 1);
        EXPECT_NEAR (eq.measureSineGainDb (700), butterworthDb (order, 1000, 700) + butterworthDb (order, 700, 500),
                     0.001);
        slope += 1.0 / 9;
    }
}

TEST (StudioEq, EveryBandSoundsAsItIsDrawnInEveryShape)
{
    for (int band = 0; band < Eq::numBands; ++band)
    {
        for (int shape = 0; shape < Eq::numShapes; ++shape)
        {
            const int offset = band * (Index::band2Status - Index::band1Status);
            Eq eq { { Index::band1Shape + band, Eq::normalisedFromShape ((Shape) shape) },
                    { Index::band1Order + band, 0.25 },
                    { Index::band1Frequency + offset, 1000 },
                    { Index::band1Gain + offset, 9 },
                    { Index::band1Q + offset, 1.5 } };

            const double drawnDb = eq.queryDb (Filter::band1 + band, 800);
            EXPECT_GT (std::abs (drawnDb), 0.5) << shape;
            EXPECT_NEAR (eq.measureSineGainDb (800), drawnDb, 1e-4) << shape;

            eq.set (Index::band1Status + offset, 0);
            EXPECT_EQ (eq.queryDb (Filter::band1 + band, 800), 0);
            EXPECT_NEAR (eq.measureSineGainDb (800), 0, 1e-9);
        }
    }

    EXPECT_NEAR (Eq ({ { Index::band2Gain, -15 } }).measureSineGainDb (2220), -15, 0.001);
    EXPECT_EQ (Eq().queryDb (7, 1000), -20);
}

TEST (StudioEq, ACascadesOrderAndResonanceDoNotDependOnTheOrderOfChanges)
{
    Eq eq { { Index::band1Frequency, 1000 }, { Index::band1Shape, 0 }, { Index::band1Order, 0.5 } };
    EXPECT_NEAR (eq.measureSineGainDb (2000), butterworthDb (8, 2000, 1000), 0.01);

    eq.set (Index::band1Shape, 1);
    eq.set (Index::band1Shape, 0);
    EXPECT_NEAR (eq.measureSineGainDb (2000), butterworthDb (8, 2000, 1000), 0.01);

    eq.set (Index::band1Shape, 1);
    eq.set (Index::band1Order, 0);
    eq.set (Index::band1Q, 4);
    eq.set (Index::band1Shape, 0);
    EXPECT_NEAR (eq.measureSineGainDb (1000), toDecibels (4), 0.01);
}

TEST (StudioEq, ASoloPlaysItsFiltersRegion)
{
    Eq eq { { Index::highPassFrequency, 300 },
            { Index::lowPassFrequency, 5000 },
            { Index::band2Frequency, 1000 },
            { Index::band2Q, 1 } };
    EXPECT_FALSE (eq.isSoloActive());

    eq.set (Index::highPassSolo, 1);
    EXPECT_TRUE (eq.isSoloActive());
    EXPECT_NEAR (eq.measureSineGainDb (400), butterworthDb (16, 400, 300), 0.01);

    eq.set (Index::band2Solo, 1);
    EXPECT_NEAR (eq.measureSineGainDb (500), butterworthDb (16, 618.03, 500), 0.01);
    EXPECT_NEAR (eq.measureSineGainDb (2000), butterworthDb (16, 2000, 1618.03), 0.01);

    eq.set (Index::band2Gain, 6);
    EXPECT_NEAR (eq.measureSineGainDb (1000), 6, 0.01);

    eq.set (Index::band2Shape, Eq::normalisedFromShape (Shape::lowShelf));
    EXPECT_NEAR (eq.measureSineGainDb (2000), eq.queryDb (Filter::band2, 2000) - 3.01, 0.01);

    eq.set (Index::band2Shape, Eq::normalisedFromShape (Shape::highShelf));
    EXPECT_NEAR (eq.measureSineGainDb (500), eq.queryDb (Filter::band2, 500) - 3.01, 0.01);

    eq.set (Index::lowPassSolo, 1);
    EXPECT_NEAR (eq.measureSineGainDb (4000), butterworthDb (16, 5000, 4000), 0.01);
}

TEST (StudioEq, EndsOnTheLastValueThatAnotherThreadSetDuringPlay)
{
    Eq eq;
    std::atomic<bool> isDone = false;

    std::thread automation (
        [&]
        {
            for (int step = 20000; step >= 0; --step)
                eq.set (Index::band1Gain, 6 - step % 20);

            isDone = true;
        });

    while (! isDone)
        EXPECT_TRUE (isFinite (eq.play (makeNoise (32))));

    automation.join();
    EXPECT_NEAR (eq.measureSineGainDb (2220), 6, 0.001);
}
} // namespace
