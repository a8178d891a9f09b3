/*
 * Holds an equaliser to reference curves computed here in double: Butterworth slopes for the cuts,
 * the passes and the solos, and the cookbook's biquads for the bands. A rig starts with both cuts
 * off, takes plain or normalised settings, and is then judged by the response it reports and by
 * the level of a sine it plays. Other tests compare exact bits: a copied set of parameters against
 * the instance that went through the changes, and two channels rendered together against each
 * alone.
 */
#include "korvex/modules/ModuleRig.h"
#include "korvex/modules/equaliser/StudioEqModel.h"

#include <gtest/gtest.h>

#include <complex>
#include <thread>

namespace
{
using namespace support;
using Shape = StudioEqBand::Shape;

/** Starts with both cut filters off. */
struct Eq : ModuleRig<Halden::StudioEqModel>
{
    // The base switches the cuts off first and the caller's settings follow in list order, so a
    // test can still switch a cut on.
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

// Warps both frequencies by the tangent, as a bilinear digital filter has them, so the curve also
// holds towards half the rate. As written it is a low-pass; swapping the two frequencies inverts
// the ratio and gives the high-pass. At the cutoff the ratio is 1 and any order gives -10 * log10
// (2), or -3.01 dB.
double butterworthDb (int order, double frequency, double cutoff)
{
    const auto warp = [] (double f) { return std::tan (std::numbers::pi * f / Eq::rate); };
    return -10 * std::log10 (1 + std::pow (warp (frequency) / warp (cutoff), 2 * order));
}

TEST (StudioEq, CutsAreButterworthFiltersOfNineOrders)
{
    // Starting at 0.05 and adding 1/9 lands once inside each ninth of the knob: 0.05, 0.161 and so
    // on, up to 0.939 for order 16.
    double slope = 0.05;

    for (const int order : { 1, 2, 3, 4, 5, 6, 8, 12, 16 })
    {
        Eq eq { { Index::highPassFrequency, 1000 },
                { Index::highPassSlope, slope },
                { Index::lowPassFrequency, 500 },
                { Index::lowPassSlope, slope } };
        EXPECT_NEAR (eq.queryDb (Filter::highPass, 700), butterworthDb (order, 1000, 700), 0.001);
        EXPECT_NEAR (eq.queryDb (Filter::lowPass, 700), butterworthDb (order, 700, 500), 0.001);
        // Both cuts are still off here, so the sine passes at 0 dB, although the reported curves
        // above already show the filters: the query does not depend on the status.
        EXPECT_NEAR (eq.measureSineGainDb (700), 0, 1e-9);

        eq.set (Index::highPassStatus, 1);
        eq.set (Index::lowPassStatus, 1);
        EXPECT_NEAR (eq.measureSineGainDb (700), butterworthDb (order, 1000, 700) + butterworthDb (order, 700, 500),
                     0.001);
        slope += 1.0 / 9;
    }
}

/** A band's design, written out from the cookbook's formulas and the Butterworth section Qs, in double. */
struct CookbookBand
{
    Shape shape;
    int order;
    double frequency, gainDb, q, firstSectionQ;

    int getNumSections() const { return shape <= Shape::notch ? order / 2 : 1; }

    // An order-4 pass gets 0.5412 for section 0 and 1.3066 for section 1, whose product 0.7071 is
    // the -3.01 dB at the corner.
    double getDesignedQ (int section) const
    {
        // Butterworth's, whose section Qs the band holds to four places up to order 8.
        if (shape == Shape::lowPass || shape == Shape::highPass)
            return 1 / (2 * std::cos ((2 * section + 1) * std::numbers::pi / (2 * order)));

        return shape <= Shape::notch ? std::sqrt (std::pow (2.0, 1.0 / getNumSections())) * q : q;
    }

    double getDb (double f) const
    {
        const int numSections = getNumSections();
        double decibels = 0;

        for (int section = 0; section < numSections; ++section)
        {
            // The sections' responses multiply, so the gain is shared evenly in decibels. Only the
            // first section of a cascade takes the Q derived from the knob; the others keep their
            // designed one.
            const double sectionQ = section == 0 && shape <= Shape::notch ? firstSectionQ : getDesignedQ (section);
            decibels += getSectionDb (sectionQ, gainDb / numSections, f);
        }

        return decibels;
    }

    double getSectionDb (double sectionQ, double sectionGainDb, double f) const
    {
        // The divisor is 40 rather than 20 because a peak's gain at its centre is a * a: 9 dB
        // gives a = 1.679, and its square 2.818 is 9 dB again.
        const double a = std::pow (10.0, sectionGainDb / 40), w0 = 2 * std::numbers::pi * frequency / Eq::rate;
        const double alpha = std::sin (w0) / (2 * sectionQ), c = std::cos (w0), t = 2 * std::sqrt (a) * alpha;
        std::array<double, 3> b, d { 1 + alpha, -2 * c, 1 - alpha };

        switch (shape)
        {
            case Shape::lowPass: b = { (1 - c) / 2, 1 - c, (1 - c) / 2 }; break;
            case Shape::highPass: b = { (1 + c) / 2, -(1 + c), (1 + c) / 2 }; break;
            case Shape::bandPass: b = { alpha, 0, -alpha }; break;
            case Shape::notch: b = { 1, -2 * c, 1 }; break;
            case Shape::lowShelf:
                b = { a * ((a + 1) - (a - 1) * c + t), 2 * a * ((a - 1) - (a + 1) * c),
                      a * ((a + 1) - (a - 1) * c - t) };
                d = { (a + 1) + (a - 1) * c + t, -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - t };
                break;
            case Shape::highShelf:
                b = { a * ((a + 1) + (a - 1) * c + t), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - t) };
                d = { (a + 1) - (a - 1) * c + t, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - t };
                break;
            default: b = { 1 + alpha * a, -2 * c, 1 - alpha * a }; d = { 1 + alpha / a, -2 * c, 1 - alpha / a };
        }

        const auto z = std::polar (1.0, -2 * std::numbers::pi * f / Eq::rate);
        const auto response = (b[0] + b[1] * z + b[2] * z * z) / (d[0] + d[1] * z + d[2] * z * z);
        return 20 * std::log10 (std::abs (response));
    }
};

/** The knob's centre gives the cascade's own first-section Q, its ends the Q range's ends, geometric in between. */
double firstSectionQ (double knob, double q, double designedQ)
{
    const double centre = 2.18f, end = knob < 0.5 ? 0.2 : 20.0;
    // The centre, 2.18, is the Q that the knob gives at 0.5: 0.2 + 19.8 * 0.5 / (9 - 4). There the
    // base is 1 and the designed Q remains. At q = end the power becomes end / designedQ, so the
    // result is the end itself, 0.2 or 20.
    return designedQ * std::pow (q / centre, std::log (end / designedQ) / std::log (end / centre));
}

TEST (StudioEq, EveryBandSoundsAsTheCookbookDesignOverItsWholeQAndShapeRange)
{
    // Status, frequency, gain and Q lie one whole band apart, while the bands' shapes and orders
    // follow each other directly, hence the two ways of indexing below.
    const int offset = Index::band2Status - Index::band1Status;

    for (int shapeNumber = 0; shapeNumber < Eq::numShapes; ++shapeNumber)
    {
        const auto shape = (Shape) shapeNumber;

        for (const float orderKnob : { 0.0f, 0.2f, 0.5f, 1.0f })
        {
            // Above order 8 a pass keeps section Qs of its own, which the Butterworth formula does not give.
            if (orderKnob == 1 && (shape == Shape::lowPass || shape == Shape::highPass))
                continue;

            for (const float qKnob : { 0.0f, 0.1f, 0.3f, 0.4999f, 0.5f, 0.5001f, 0.7f, 0.95f, 1.0f })
            {
                const int band = (shapeNumber + (int) (orderKnob * 5)) % Eq::numBands;
                Eq eq { { Index::band1Shape + band, Eq::normalisedFromShape (shape) },
                        { Index::band1Frequency + band * offset, 1000 },
                        { Index::band1Gain + band * offset, 9 } };
                eq.setParameterValue (Index::band1Order + band, orderKnob);
                eq.setParameterValue (Index::band1Q + band * offset, qKnob);

                // Frequency and gain are read back from the model, so the rounding of its stored
                // values enters both sides. The order knob picks one of six orders: 0.5 gives
                // index 3 and order 8, and 1 is held to index 5. firstSectionQ starts at 0 and is
                // filled in next, as it needs this object's designed Q.
                CookbookBand expected {
                    shape,
                    shape <= Shape::notch ? std::array { 2, 4, 6, 8, 12, 16 }[std::min ((int) (orderKnob * 6), 5)] : 2,
                    eq.getParameterPlainValue (Index::band1Frequency + band * offset),
                    eq.getParameterPlainValue (Index::band1Gain + band * offset), 0.2f + 19.8f * qKnob / (9 - 8 * qKnob)
                };
                expected.firstSectionQ = firstSectionQ (qKnob, expected.q, expected.getDesignedQ (0));
                SCOPED_TRACE (testing::Message() << "shape " << shapeNumber << ", order " << expected.order
                                                 << ", Q knob " << qKnob << ", band " << band + 1);

                for (const float frequency : { 100.0f, 700.0f, 1000.0f, 1300.0f, 5000.0f })
                {
                    // Deep in a stop band or at a notch's centre a tiny rounding becomes a large
                    // difference in decibels, so such points are left out.
                    if (expected.getDb (frequency) > -80)
                    {
                        EXPECT_NEAR (eq.queryDb (Filter::band1 + band, frequency), expected.getDb (frequency), 1e-3)
                            << frequency << " Hz";
                    }
                }

                if (expected.getDb (800) > -60)
                {
                    EXPECT_NEAR (eq.measureSineGainDb (800), expected.getDb (800), 1e-3);
                }
            }
        }
    }
}

TEST (StudioEq, AResonantCascadeIsContinuousInItsQAndFlatAtTheKnobsCentre)
{
    for (const auto shape : { Shape::lowPass, Shape::highPass, Shape::bandPass, Shape::notch })
    {
        Eq eq { { Index::band1Shape, Eq::normalisedFromShape (shape) }, { Index::band1Frequency, 1000 } };
        eq.setParameterValue (Index::band1Order, 0.2f);

        const auto responseAt = [&] (float knob)
        {
            eq.setParameterValue (Index::band1Q, knob);
            // A notch lets almost nothing through at its centre of 1000 Hz, so it is watched on
            // its flank.
            return eq.queryDb (Filter::band1, shape == Shape::notch ? 900 : 1000);
        };

        double previous = responseAt (0);

        for (int step = 1; step <= 4096; ++step)
        {
            const double current = responseAt ((float) step / 4096);
            // ASSERT leaves the test at the first jump, which spares thousands of repeated
            // failures. The sweep also crosses the centre, where the two halves of the Q curve
            // meet.
            ASSERT_LT (std::abs (current - previous), 0.1) << (int) shape << " at " << (float) step / 4096;
            previous = current;
        }

        EXPECT_NEAR (responseAt (0.4999f), responseAt (0.5f), 0.01);
        EXPECT_NEAR (responseAt (0.5001f), responseAt (0.5f), 0.01);
    }

    // Untouched, an order-4 pass is Butterworth; at the knob's ends its first section has the Q range's ends.
    Eq lowPass { { Index::band1Shape, 0 }, { Index::band1Frequency, 1000 } };
    lowPass.setParameterValue (Index::band1Order, 0.2f);
    EXPECT_NEAR (lowPass.measureSineGainDb (1000), butterworthDb (4, 1000, 1000), 0.001);
    lowPass.setParameterValue (Index::band1Q, 1);
    // At its corner a second-order low-pass has a gain equal to its Q, so the two sections give 20
    // * 1.3066 = 26.13, or 28.34 dB. With the knob at 0 they give 0.2613, or -11.66 dB.
    EXPECT_NEAR (lowPass.measureSineGainDb (1000), toDecibels (20 * 1.3066f), 0.001);
    lowPass.setParameterValue (Index::band1Q, 0);
    EXPECT_NEAR (lowPass.measureSineGainDb (1000), toDecibels (0.2 * 1.3066f), 0.001);
}

TEST (StudioEq, AReopenedSessionSoundsAsTheOpenOne)
{
    Eq open { { Index::band1Frequency, 1000 }, { Index::band2Frequency, 300 }, { Index::band3Frequency, 4000 } };
    const auto change = [&] (int index, float value) { open.setParameterValue (index, value); };

    change (Index::band1Shape, 0);
    change (Index::band1Order, 0.5f);
    change (Index::band1Q, 0.8f);
    change (Index::band1Shape, 1); // a peak drops to order 2; back on a pass the Order parameter holds again
    change (Index::band1Shape, 0);
    change (Index::band1Q, 0.5f);
    change (Index::band2Q, 0.3f);
    change (Index::band2Shape, Eq::normalisedFromShape (Shape::notch));
    change (Index::band2Order, 0.7f);
    change (Index::band3Shape, Eq::normalisedFromShape (Shape::highPass));
    change (Index::band3Q, 0.9f);
    change (Index::band3Order, 0.3f);
    change (Index::band3Shape, Eq::normalisedFromShape (Shape::highShelf));
    change (Index::band3Gain, 0.8f);
    change (Index::band3Shape, Eq::normalisedFromShape (Shape::highPass));

    Eq reopened;

    // The copy sees each final value once and in index order, without the detours above, so a
    // sound that depended on the order of changes would differ here.
    for (int index = 0; index < Index::count; ++index)
        reopened.setParameterValue (index, open.getParameterValue (index));

    open.reset();
    const auto noise = makeNoise (4096);
    EXPECT_EQ (reopened.play (noise), open.play (noise));

    for (int filter = Filter::band1; filter <= Filter::band3; ++filter)
        for (const float frequency : { 300.0f, 1000.0f, 4000.0f })
            EXPECT_EQ (reopened.queryDb (filter, frequency), open.queryDb (filter, frequency));

    EXPECT_NEAR (open.measureSineGainDb (2000),
                 butterworthDb (8, 2000, 1000) + reopened.queryDb (Filter::band2, 2000)
                     + reopened.queryDb (Filter::band3, 2000),
                 0.01);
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
    // The solo of a high-pass plays what the filter takes away: 400 Hz lies above the 300 Hz
    // corner of a 16th-order low-pass and is some 40 dB down.
    EXPECT_NEAR (eq.measureSineGainDb (400), butterworthDb (16, 400, 300), 0.01);

    eq.set (Index::band2Solo, 1);
    // The high-pass solo is still set, so this also shows that the solo set last is the one heard.
    // With a Q of 1 the band is 1000 Hz wide, and its edges, whose product is 1000 squared, lie at
    // 618.03 and 1618.03 Hz.
    EXPECT_NEAR (eq.measureSineGainDb (500), butterworthDb (16, 618.03, 500), 0.01);
    EXPECT_NEAR (eq.measureSineGainDb (2000), butterworthDb (16, 2000, 1618.03), 0.01);

    eq.set (Index::band2Gain, 6);
    EXPECT_NEAR (eq.measureSineGainDb (1000), 6, 0.01);

    eq.set (Index::band2Shape, Eq::normalisedFromShape (Shape::lowShelf));
    // A low shelf's region ends an octave above its frequency, so 2000 Hz is the region's corner
    // and its -3.01 dB adds to the shelf's own response. The high shelf mirrors this at 500 Hz.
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
            // Counting down makes step 0 the last, so the gain ends on 6 dB after moving between 6
            // and -13.
            for (int step = 20000; step >= 0; --step)
                eq.set (Index::band1Gain, 6 - step % 20);

            isDone = true;
        });

    // EXPECT lets the loop run on after a failure; leaving the test here would destroy a joinable
    // thread and end the program.
    while (! isDone)
        EXPECT_TRUE (isFinite (eq.play (makeNoise (32))));

    automation.join();
    EXPECT_NEAR (eq.measureSineGainDb (2220), 6, 0.001);
}
/** Both channels of a pair in one pass, against each channel run alone through the plain sections. */
TEST (StudioEq, APairInOnePassGivesEachChannelsOwnBits)
{
    using Settings = std::vector<Eq::Setting>;
    const Settings full { { Index::highPassStatus, 1 },      { Index::highPassFrequency, 80 },
                          { Index::band1Gain, -4 },          { Index::band2Gain, 3 },
                          { Index::band3Gain, 2 },           { Index::lowPassStatus, 1 },
                          { Index::lowPassFrequency, 12000 } };
    // Gains of 0 dB leave the default bands flat: their sections rest in the silences and wake with the bursts.
    const Settings cases[] {
        {},
        full,
        // Eight sections: more than the loops that know each section's form at compile time.
        { { Index::highPassStatus, 1 },
          { Index::highPassSlope, 0.75 },
          { Index::lowPassStatus, 1 },
          { Index::band1Gain, -4 } },
        { { Index::highPassStatus, 1 },
          { Index::highPassSlope, 1 },
          { Index::lowPassStatus, 1 },
          { Index::lowPassSlope, 0.5 },
          { Index::band1Shape, Eq::normalisedFromShape (Shape::bandPass) },
          { Index::band1Order, 1 },
          { Index::band2Shape, Eq::normalisedFromShape (Shape::lowShelf) },
          { Index::band2Gain, 6 },
          { Index::band3Shape, Eq::normalisedFromShape (Shape::notch) },
          { Index::band3Order, 0.5 } },
    };
    const size_t blockLengths[] { 0, 1, 7, 512, 333, 1500, 64 };

    // Noise that falls silent now and then, on two channels of their own.
    std::array<std::vector<double>, 2> input { makeNoise (40000, 0.5, 1), makeNoise (40000, 0.5, 2) };

    for (auto& channel : input)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] *= (i / 4000) % 3 == 2 ? 0 : 1;

    for (const auto& settings : cases)
    {
        std::array<Eq, 2> alone, paired;
        auto expected = input, actual = input;
        int pairedBlocks = 0;

        for (auto* eq : { &alone[0], &alone[1], &paired[0], &paired[1] })
            for (const auto& [index, value] : settings)
                eq->set (index, value);

        // turn counts apart from start because a block of 0 samples does not move start; without
        // it the loop would stay on that block.
        for (size_t start = 0, turn = 0; start < input[0].size(); ++turn)
        {
            // Now and then the first band moves, as automation moves it.
            if (turn % 25 == 24)
                for (auto* eq : { &alone[0], &alone[1], &paired[0], &paired[1] })
                    eq->set (Index::band1Gain, (double) (turn % 7) - 3);

            const auto length = std::min (blockLengths[turn % std::size (blockLengths)], input[0].size() - start);
            double* ends[] { &expected[0][start], &expected[1][start], &actual[0][start], &actual[1][start] };
            alone[0].processMono (ends[0], ends[0], (int) length);
            alone[1].processMono (ends[1], ends[1], (int) length);

            // On false the same buffers go through processMono instead, so a refused call has to
            // leave the samples and both instances as they were for the bits to match below.
            if (Halden::StudioEqModel::renderPair (paired[0], paired[1], ends[2], ends[3], ends[2], ends[3],
                                                   (int) length))
            {
                ++pairedBlocks;
            }
            else
            {
                paired[0].processMono (ends[2], ends[2], (int) length);
                paired[1].processMono (ends[3], ends[3], (int) length);
            }

            start += length;
        }

        // Without this count a renderPair that refuses each block would pass, as both sides would
        // then play alone.
        EXPECT_GT (pairedBlocks, 40);
        EXPECT_EQ (actual[0], expected[0]);
        EXPECT_EQ (actual[1], expected[1]);
    }
}
} // namespace
