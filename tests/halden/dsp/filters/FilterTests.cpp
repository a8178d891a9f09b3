/*
 * Checks the equalising and tone filters in two ways. Frequency responses are measured by sending
 * an impulse through a filter and evaluating the spectrum of what comes out, then compared with
 * closed formulas or tabulated decibels. Vectorised and paired processing is compared sample by
 * sample with a plain form or with the same filter run alone, which needs equal starting states on
 * both sides. Tests that choose a kernel set a switch outside the filters and put it back at their
 * end.
 */
#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/ToneFilters.h"
#include "halden/dsp/filters/ButterworthFilter.h"
#include "halden/dsp/filters/MatchedBiquad.h"
#include "halden/dsp/filters/PreampEqFilter.h"
#include "halden/dsp/filters/StudioEqBand.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"
#include "support/PlainToneFilters.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <bit>
#include <span>

namespace
{
using namespace support;
using Matched = MatchedBiquad::Type;
using Shape = StudioEqBand::Shape;

constexpr float rate = 48000.0f;
constexpr double nyquist = rate / 2;

/** The gain in dB of whatever filters a block in place, measured from its impulse response. */
double measureDb (auto&& process, double frequency, double sampleRate = rate)
{
    // The response has to die away within these 16384 samples, about a third of a second at 48000
    // Hz, because whatever rings on after them is missing from the spectrum. The callable works in
    // place on the impulse.
    auto response = makeImpulse (16384);
    process (response.data(), (int) response.size());
    return toDecibels (std::abs (getSpectrumAt (response, frequency, sampleRate)));
}

// Takes the filter by value, so the impulse runs through a copy and the caller's filter keeps its
// state; one filter can thus be measured at many frequencies in a row. Serves the filters whose
// block method is processBlock.
double measureBlockDb (auto filter, double frequency, double sampleRate = rate)
{
    return measureDb ([&] (double* block, int n) { filter.processBlock (block, block, n); }, frequency, sampleRate);
}

// The same measurement for the filters whose block method is process.
double measureProcessDb (auto filter, double frequency)
{
    return measureDb ([&] (double* block, int n) { filter.process (block, block, n); }, frequency);
}

// The Butterworth magnitude with both frequencies warped by the bilinear transform. At the cutoff
// the ratio is 1, which gives -10 * log10 (2) = -3.01 dB at any order. Swapping frequency and
// cutoff inverts the ratio and so gives the high-pass, which the tests below use.
double butterworthLowPassDb (int order, double frequency, double cutoff, double sampleRate = rate)
{
    const auto warp = [&] (double f) { return std::tan (std::numbers::pi * f / sampleRate); };
    return -10 * std::log10 (1 + std::pow (warp (frequency) / warp (cutoff), 2 * order));
}

MatchedBiquad makeMatched (Matched type, float frequency = 1000, float outputGainDb = 0)
{
    // The gain handed over is that of a factor of 4, 12.04 dB. It shows in the peaking and
    // shelving types only; the pass types are expected to peak at 0 dB.
    MatchedBiquad filter;
    filter.init (type, frequency, MatchedBiquad::butterworthQ, (float) toDecibels (4), outputGainDb, rate);
    return filter;
}

TEST (MatchedBiquad, MatchesItsAnaloguePrototype)
{
    // The two shelves mirror each other: at 1000 Hz their 1.37 and 10.67 dB add up to the full
    // 12.04, and so do 11.77 and 0.27 at the Nyquist frequency. The values there tell a matched
    // design from a bilinear one, which would squeeze the analogue response at infinity into that
    // point and give exactly 0 dB for the bell instead of 0.09.
    const struct
    {
        Matched type;
        double frequency, expectedDb;
    } cases[] = {
        { Matched::lowPass, 0, 0 },         { Matched::lowPass, 1000, -3.01 },      { Matched::highPass, 1000, -3.01 },
        { Matched::highPass, nyquist, 0 },  { Matched::bandPass, 1000, 0 },         { Matched::peaking, 0, 0 },
        { Matched::peaking, 1000, 12.04 },  { Matched::peaking, nyquist, 0.09 },    { Matched::highShelf, 0, 0 },
        { Matched::highShelf, 1000, 1.37 }, { Matched::highShelf, nyquist, 11.77 }, { Matched::lowShelf, 0, 12.04 },
        { Matched::lowShelf, 1000, 10.67 }, { Matched::lowShelf, nyquist, 0.27 }
    };

    for (const auto& [type, frequency, expectedDb] : cases)
    {
        SCOPED_TRACE (testing::Message() << "type " << (int) type << " at " << frequency);
        EXPECT_NEAR (measureProcessDb (makeMatched (type), frequency), expectedDb, 0.01);
        // The output gain has to shift the whole response by the same -6 dB, at the stop and pass
        // ends alike.
        EXPECT_NEAR (measureProcessDb (makeMatched (type, 1000, -6), frequency), expectedDb - 6, 0.01);
    }

    EXPECT_NEAR (makeMatched (Matched::lowPass).b1, 0.0033015223, 1e-9);
    // 33600 Hz is 0.7 of the sample rate. A request for 40000 Hz gives the same coefficient, so
    // the frequency is limited before the design, at 33600 Hz or below.
    EXPECT_EQ (makeMatched (Matched::lowPass, 40000).b0, makeMatched (Matched::lowPass, 33600).b0);
}

TEST (MatchedBiquad, MixesTheSameWayPerSampleAndPerBlock)
{
    const auto input = makeNoise<float> (300);
    auto wet = input, mixed = input;
    // All three filters must start from the same silent state, so the copies are taken before any
    // of them processes a sample. perSample is copied after the mix is set and so carries it as
    // well.
    auto filter = makeMatched (Matched::highPass), half = filter;
    half.mix = 0.5f;
    auto perSample = half;

    filter.process (wet.data(), wet.data(), 300);
    half.process (mixed.data(), mixed.data(), 300);

    for (size_t i = 0; i < input.size(); ++i)
    {
        // At a mix of 0.5 the output is the mean of input and filtered signal: an input of 0.4
        // with a wet sample of 0.2 gives 0.3. The tolerance leaves room for float rounding.
        EXPECT_NEAR (mixed[i], (input[i] + wet[i]) / 2, 1e-6);
        EXPECT_NEAR (mixed[i], perSample.processSample (input[i]), 1e-6);
    }
}

// Two sections at once give each side what it gives alone, sample by sample, to the bit: of different types and
// frequencies, in blocks of any length, also where one side mixes in its input, and into a NaN and an infinity at the
// end, which the sections keep (each side takes the NaN in one pass and the infinity in the other).
TEST (MatchedBiquad, FiltersTwoSidesAtOnceAsEachAlone)
{
    const int lengths[] { 1, 0, 255, 1000, 7, 2048, 33 };
    constexpr size_t length = 12000, tail = 2000;
    auto signal = makeNoiseAndBurstsEndingInNanAndInfinity (length, tail);

    for (const float rightMix : { 1.0f, 0.5f })
    {
        // Only the one sample where the NaN and the infinity sit changes sides; the noise before
        // it stays as it was.
        if (rightMix != 1.0f)
            std::swap (signal[0][length - tail], signal[1][length - tail]);

        std::array pair { makeMatched (Matched::highPass, 10), makeMatched (Matched::peaking, 3000, -6) };
        pair[1].mix = rightMix;
        // Copied once the mix is set and before the pair runs, so the filters used alone start
        // with equal settings and equal state. signal stays untouched as their input, since the
        // pair works in place on output.
        auto alone = pair;
        auto output = signal;

        for (size_t at = 0, turn = 0; at < signal[0].size(); ++turn)
        {
            // The last block is cut to what is left. After a length of 0, at stays put and only
            // turn moves on, which also shows that an empty call leaves the states alone.
            const auto n = std::min ((size_t) lengths[turn % std::size (lengths)], signal[0].size() - at);
            MatchedBiquad::processPair (pair[0], &output[0][at], &output[0][at], pair[1], &output[1][at],
                                        &output[1][at], (int) n);
            at += n;
        }

        for (size_t side = 0; side < 2; ++side)
        {
            // Makes sure that the comparison below covers real numbers up to the tail; if both
            // sides had turned to NaN early, it would prove little.
            ASSERT_TRUE (isFinite (std::span (output[side]).first (length - tail))) << "side " << side;

            // processSample advances the filter that runs alone, so it has to be called exactly
            // once per sample and in order. Comparing bits also tells -0 from +0 and one NaN from
            // another, which comparing values could not do.
            for (size_t i = 0; i < signal[side].size(); ++i)
                ASSERT_EQ (std::bit_cast<std::uint64_t> (output[side][i]),
                           std::bit_cast<std::uint64_t> (alone[side].processSample (signal[side][i])))
                    << "side " << side << " at " << i << ", mix " << rightMix;
        }
    }
}

using Order = Halden::ToneFilters::Order;

constexpr std::array toneOrders { Order::lowPassFirst, Order::highPassFirst };

/** Whether a kernel's tone filters gave the plain form's sample: to the bit with the portable kernel, within the
    tolerance with the fastest, whose multiply-adds round each sum once. Any NaN counts as any other. */
bool isPlainToneSample (float sample, float plain, bool isPortable, double tolerance)
{
    // The portable branch tells -0 from +0, as their bits differ, and ignores the tolerance. NaNs
    // need the second test because their sign and payload may differ between two ways of computing
    // the same thing.
    return isPortable ? std::bit_cast<std::uint32_t> (sample) == std::bit_cast<std::uint32_t> (plain)
                            || (std::isnan (sample) && std::isnan (plain))
                      : isNearPlainSample (sample, plain, tolerance);
}

/** Two sides' tone filters with their own settings. */
std::array<Halden::ToneFilters, 2> makeTwoSides (Order order)
{
    // The two sides get different corners, so that a mix-up of coefficients or states between them
    // changes the output.
    std::array filters { Halden::ToneFilters (rate, order), Halden::ToneFilters (rate, order) };
    filters[0].setHighPassFrequency (150);
    filters[0].setLowPassFrequency (6000);
    filters[1].setHighPassFrequency (40);
    filters[1].setLowPassFrequency (12000);
    return filters;
}

// Both sides' tone filters at once give each side what the plain form gives, to the bit with the portable kernel and
// within -120 dB with the fastest one, whose multiply-adds round each sum once, in either order: in blocks of any
// length, as short as the lag between the vector's lanes and longer, in place and not, across the stretches that the
// pair takes at a time, and into a NaN and an infinity, which stay in the sections alike.
TEST (ToneFilters, FilterTwoSidesAtOnceAsThePlainFormOfEach)
{
    // The lengths sit on and around 128 and go down to 0, 1 and 2, so that whole stretches,
    // remainders and empty calls follow one another with the state carried across. Together they
    // make 3710 samples, so the list is used about four times over the signal.
    const std::vector<int> lengths { 1, 0, 127, 128, 129, 3, 1000, 256, 2049, 2, 4, 5, 6 };
    auto signal = makeNoiseAndBursts<float> (15000);
    // The bad samples come at 12000 of 15000, so the first 12000 are compared as numbers and the
    // rest shows how the NaN and the infinity live on in the states.
    signal[0][12000] = std::numeric_limits<float>::quiet_NaN();
    signal[1][12000] = -std::numeric_limits<float>::infinity();

    for (const auto order : toneOrders)
        for (const bool isPortable : { false, true })
        {
            platform::setPortableKernelsOnly (isPortable);

            for (const bool inPlace : { true, false })
            {
                auto filters = makeTwoSides (order);
                std::array plain { PlainToneFilters (rate, 150, 6000, order),
                                   PlainToneFilters (rate, 40, 12000, order) };
                // In place, output starts as a copy of the signal and is also the input below;
                // otherwise it starts as zeros. Either way signal itself stays unchanged, because
                // the plain form reads it afterwards.
                auto output = inPlace ? signal : std::array { std::vector<float> (15000), std::vector<float> (15000) };

                for (size_t at = 0, turn = 0; at < signal[0].size(); ++turn)
                {
                    const auto n = std::min ((size_t) lengths[turn % lengths.size()], signal[0].size() - at);
                    const auto& input = inPlace ? output : signal;
                    Halden::ToneFilters::processPair (filters[0], filters[1], &input[0][at], &input[1][at],
                                                      &output[0][at], &output[1][at], (int) n);
                    at += n;
                }

                for (size_t side = 0; side < 2; ++side)
                {
                    std::vector<float> expected (signal[side].size());
                    std::ranges::transform (signal[side], expected.begin(),
                                            [&] (float sample) { return plain[side].process (sample); });
                    // -120 dB is a factor of one millionth, taken of the largest finite sample:
                    // the NaN in the tail must not become the scale.
                    const double tolerance = fromDecibels (-120) * getFinitePeak (expected);

                    for (size_t i = 0; i < signal[side].size(); ++i)
                        ASSERT_TRUE (isPlainToneSample (output[side][i], expected[i], isPortable, tolerance))
                            << "side " << side << " at " << i << ", in place " << inPlace << ", portable " << isPortable
                            << ", high-pass first " << (order == Order::highPassFirst) << ": " << output[side][i]
                            << " for " << expected[i];
                }
            }
        }

    // The switch outlives the filters, so it is put back for the tests that run next.
    platform::setPortableKernelsOnly (false);
}

// Over long signals, where the two kernels' roundings could drift apart in the sections' states, the fastest kernel
// stays within -120 dB of the plain form in double: on noise, on a sine near the Nyquist frequency and on a constant,
// with the delay's repeats' settings (in calls of its stretches) and the fixed 10 Hz and 22 kHz (in calls of 1024).
// Without AVX2 the fastest kernel is the portable one, which holds the bound as well.
TEST (ToneFilters, TheFastestKernelStaysWithinMinus120DecibelsOfThePlainFormOnLongSignals)
{
    // 20 seconds at 96000 Hz are 1920000 samples per signal, long enough for a slow drift of the
    // states to add up. The 47000 Hz sine lies just below the Nyquist frequency of 48000.
    constexpr float modelRate = 96000;
    constexpr size_t length = 20 * (size_t) modelRate;

    struct Setting
    {
        Order order;
        float highPassHz, lowPassHz;
        int call;
    };

    const std::array signals { makeNoise<float> (length, 1, 3), makeSine<float> (47000, modelRate, length),
                               std::vector<float> (length, 1.0f) };

    for (const auto [order, highPassHz, lowPassHz, call] :
         { Setting { Order::lowPassFirst, 100, 8000, 256 }, Setting { Order::highPassFirst, 10, 22000, 1024 } })
        for (size_t which = 0; which < signals.size(); ++which)
        {
            const auto& signal = signals[which];
            std::array filters { Halden::ToneFilters (modelRate, order), Halden::ToneFilters (modelRate, order) };
            PlainToneFilters plain (modelRate, highPassHz, lowPassHz, order);

            for (auto& side : filters)
            {
                side.setHighPassFrequency (highPassHz);
                side.setLowPassFrequency (lowPassHz);
            }

            std::array output { std::vector<float> (length), std::vector<float> (length) };
            forEachPiece (length, { call },
                          [&] (size_t at, int n)
                          {
                              // Both sides get the same input and settings, so one plain filter
                              // serves as the reference for both outputs.
                              Halden::ToneFilters::processPair (filters[0], filters[1], &signal[at], &signal[at],
                                                                &output[0][at], &output[1][at], n);
                          });

            double peak = 0, largestDifference = 0;

            for (size_t i = 0; i < length; ++i)
            {
                // Held in double, so that taking the difference from a float output adds no float
                // rounding of its own.
                const double expected = plain.process (signal[i]);
                peak = std::max (peak, std::abs (expected));
                largestDifference = std::max (
                    { largestDifference, std::abs (output[0][i] - expected), std::abs (output[1][i] - expected) });
            }

            // The error is measured against the peak of the whole run, not sample by sample. That
            // matters for the constant: the high-pass lets its onset through and then sinks
            // towards 0, where a relative error per sample would mean little.
            EXPECT_LT (toDecibels (largestDifference / peak), -120)
                << "signal " << which << ", high-pass " << highPassHz << " Hz";
        }
}

// One side's tone filters give what the plain form gives, to the bit with the portable kernel and within -120 dB
// with the fastest, in either order, in the same blocks, in place and not, and into a NaN, which stays in the sections.
TEST (ToneFilters, FilterOneSideAsThePlainForm)
{
    const std::vector<int> lengths { 1, 0, 3, 4, 127, 2, 1000, 5, 2049, 6 };
    auto signal = makeNoiseAndBursts<float> (15000)[0];
    // Everything recursive that this sample enters stays NaN, so the samples after it compare as
    // NaN against NaN.
    signal[12000] = std::numeric_limits<float>::quiet_NaN();

    for (const auto order : toneOrders)
        for (const bool isPortable : { false, true })
            for (const bool inPlace : { true, false })
            {
                platform::setPortableKernelsOnly (isPortable);
                Halden::ToneFilters filters (rate, order);
                PlainToneFilters plain (rate, 150, 6000, order);
                filters.setHighPassFrequency (150);
                filters.setLowPassFrequency (6000);
                auto output = inPlace ? signal : std::vector<float> (signal.size());

                for (size_t at = 0, turn = 0; at < signal.size(); ++turn)
                {
                    const auto n = std::min ((size_t) lengths[turn % lengths.size()], signal.size() - at);
                    // In place, source and destination are the same pointer, so a kernel must have
                    // read a sample before it writes over it.
                    filters.process (inPlace ? &output[at] : &signal[at], &output[at], (int) n);
                    at += n;
                }

                std::vector<float> expected (signal.size());
                std::ranges::transform (signal, expected.begin(),
                                        [&] (float sample) { return plain.process (sample); });
                const double tolerance = fromDecibels (-120) * getFinitePeak (expected);

                for (size_t i = 0; i < signal.size(); ++i)
                    ASSERT_TRUE (isPlainToneSample (output[i], expected[i], isPortable, tolerance))
                        << "at " << i << ", in place " << inPlace << ", portable " << isPortable << ", high-pass first "
                        << (order == Order::highPassFirst);
            }

    platform::setPortableKernelsOnly (false);
}

// Each kernel has one arithmetic: one side alone gives the bits that it gives beside another, in blocks that both sides
// take in two lanes or in four, and in those that one side takes sample by sample or with its sections side by side;
// in either order, into a NaN and an infinity. The pair takes the same side twice, or two sides of their own.
TEST (ToneFilters, OneSideAloneGivesTheBitsOfBothSidesAtOnceOnEachKernel)
{
    const std::vector<int> lengths { 1, 0, 5, 6, 127, 4, 1000, 3, 2049, 129, 2, 7 };
    auto signal = makeNoiseAndBursts<float> (15000);
    signal[0][12000] = std::numeric_limits<float>::quiet_NaN();
    signal[1][13000] = std::numeric_limits<float>::infinity();

    for (const auto order : toneOrders)
        for (const bool isPortable : { false, true })
            for (const bool isSameSide : { true, false })
            {
                platform::setPortableKernelsOnly (isPortable);
                auto pair = makeTwoSides (order), alone = pair;
                const auto& right = signal[isSameSide ? 0 : 1];

                // Copies the whole first filter, settings and state, into the three other places,
                // so that both lanes of the pair and both filters used alone do identical work.
                if (isSameSide)
                    pair[1] = alone[1] = pair[0];

                // Two separate sets of buffers, since each way of processing overwrites its own in
                // place. Even with the same signal on both sides, each side has a buffer to
                // itself.
                std::array both { signal[0], right };
                std::array each { signal[0], right };

                for (size_t at = 0, turn = 0; at < signal[0].size(); ++turn)
                {
                    const auto n = (int) std::min ((size_t) lengths[turn % lengths.size()], signal[0].size() - at);
                    Halden::ToneFilters::processPair (pair[0], pair[1], &both[0][at], &both[1][at], &both[0][at],
                                                      &both[1][at], n);

                    // The filters used alone take the same blocks as the pair, so each length in
                    // the list is tried on both paths from states that should agree.
                    for (size_t side = 0; side < 2; ++side)
                        alone[side].process (&each[side][at], &each[side][at], n);

                    at += (size_t) n;
                }

                for (size_t side = 0; side < 2; ++side)
                    for (size_t i = 0; i < signal[0].size(); ++i)
                        ASSERT_TRUE (std::bit_cast<std::uint32_t> (each[side][i])
                                         == std::bit_cast<std::uint32_t> (both[side][i])
                                     || (std::isnan (each[side][i]) && std::isnan (both[side][i])))
                            << "side " << side << " at " << i << ", portable " << isPortable << ", same side "
                            << isSameSide << ", high-pass first " << (order == Order::highPassFirst);
            }

    platform::setPortableKernelsOnly (false);
}

TEST (ButterworthFilter, FollowsTheClosedFormAtEveryOrder)
{
    // Both are built without a cutoff; the expected values below rely on the default of 1000 Hz.
    ButterworthFilter<16> low (ButterworthType::lowPass, rate), high (ButterworthType::highPass, rate);

    for (int order = 1; order <= 16; ++order)
    {
        low.setOrder (order);
        high.setOrder (order);

        for (const double frequency : { 700.0, 1000.0, 1500.0 })
        {
            // At 1500 Hz the warped ratio is 1.503, so order 1 gives about -5.1 dB and order 16
            // about -56.6 dB. For the high-pass the arguments change places.
            EXPECT_NEAR (measureBlockDb (low, frequency), butterworthLowPassDb (order, frequency, 1000), 1e-5);
            EXPECT_NEAR (measureBlockDb (high, frequency), butterworthLowPassDb (order, 1000, frequency), 1e-5);
            // The magnitude computed from the design has to agree with what processing really
            // does, so a change to one of the two without the other fails here.
            EXPECT_NEAR (toDecibels (low.getMagnitudeForFrequency (frequency)), measureBlockDb (low, frequency), 1e-5);
        }
    }

    // The template argument is the highest order that the filter has room for, so 17 must not get
    // through.
    low.setOrder (17);
    EXPECT_EQ (low.getOrder(), 16);
}

TEST (ButterworthFilter, PassesOrStopsItsCentre)
{
    EXPECT_NEAR (measureBlockDb (ButterworthFilter<4> (ButterworthType::bandPass, rate), 1000), 0, 1e-6);
    EXPECT_LT (measureBlockDb (ButterworthFilter<4> (ButterworthType::bandStop, rate), 1000), -150);
}

TEST (ButterworthFilter, KeepsItsCornerAcrossRatesAndBelowNyquist)
{
    // The rate changes after the cutoff is set, so the filter has to be designed again for 96000
    // Hz. With the old coefficients the corner would move to 18000 * 96000 / 44100, about 39200
    // Hz.
    ButterworthFilter<4> filter (ButterworthType::lowPass, 44100);
    filter.setCutoff (18000);
    filter.setSampleRate (96000);
    EXPECT_NEAR (measureBlockDb (filter, 18000, 96000), -3.0103, 1e-3);

    // The Nyquist frequency is now 11025 Hz, below the requested 18000. The design must still give
    // a usable filter that passes 5000 Hz unchanged.
    filter.setSampleRate (22050);
    EXPECT_NEAR (measureBlockDb (filter, 5000, 22050), 0, 1e-3);

    // Going back to 96000 Hz shows that the requested 18000 Hz was kept and not overwritten at the
    // low rate. Bypassing affects the processing only: the block passes at 0 dB, while the
    // magnitude still reports the half-power point of the design.
    filter.setSampleRate (96000);
    filter.setBypassed (true);
    EXPECT_NEAR (measureBlockDb (filter, 18000, 96000), 0, 1e-9);
    EXPECT_NEAR (filter.getMagnitudeForFrequency (18000), std::sqrt (0.5), 1e-6);
}

TEST (PreampEqFilter, IsFlatWhenCentredAndReachesItsRanges)
{
    using Filter = Halden::PreampEqFilter;

    const struct
    {
        int control;
        float position;
        double frequency, expectedDb;
    } cases[] = { { Filter::bass, 0.5f, 300, 0 },        { Filter::bass, 1, 0, 14.88 },
                  { Filter::bass, 0, 0, -14.88 },        { Filter::treble, 0, nyquist, -15.75 },
                  { Filter::treble, 1, nyquist, 15.75 }, { Filter::level, 1, 2000, 18 } };

    for (const auto& [control, position, frequency, expectedDb] : cases)
    {
        // A new filter for each case leaves the other controls at their defaults, which must be
        // flat for the expected values to hold. The bass is read at 0 Hz and the treble at the
        // Nyquist frequency, the ends where a shelf reaches its full gain.
        Filter filter (rate);
        filter.setParameter (control, position);
        EXPECT_NEAR (measureBlockDb (filter, frequency), expectedDb, 0.01) << control << " at " << position;
    }
}

TEST (IIRFilter, GivesItsImpulseResponseAtAnotherRateWithoutChanging)
{
    Halden::IIRFilter<double, 2, Halden::DFI> filter;
    filter.setSampleRate (rate);
    // Before a prototype is set the filter gives silence; it does not pass its input through.
    EXPECT_EQ (filter.processSample (1), 0);

    // The section is designed for 96000 Hz while the filter runs at 48000. Asked for its response
    // at 96000 Hz, it must show the corner at 1000 Hz at the gain of sqrt (0.5), and its own
    // coefficients for 48000 Hz must be the same afterwards.
    filter.setPrototype (designButterworthSection (ButterworthType::lowPass, 2, 0, 1000, 96000));
    const auto before = filter.getCoefficients().b;
    std::vector<double> response (8192);
    filter.getImpulseResponse (response.data(), (int) response.size(), 96000);

    EXPECT_NEAR (std::abs (getSpectrumAt (response, 1000, 96000)), std::sqrt (0.5), 1e-9);
    EXPECT_EQ (filter.getCoefficients().b, before);
}

TEST (StudioEqBand, HasTheCookbookShapes)
{
    // A second-order low-pass has a gain equal to its Q at the corner, here 0.7071 or -3.01 dB.
    // The band is built with a Q of 2, which the low-pass is thus expected not to use.
    const double qAtCorner = toDecibels (0.7071);

    // An odd order counts as the next even one, so the high-pass of order 5 is compared with the
    // formula for 6. The shelves have half of their 9 dB at the corner, and the bell keeps 9 dB at
    // order 16: more sections must share the gain, not multiply it.
    const struct
    {
        Shape shape;
        int order;
        double frequency, expectedDb;
    } cases[] = { { Shape::lowPass, 2, 1000, qAtCorner },
                  { Shape::lowPass, 8, 1500, butterworthLowPassDb (8, 1500, 1000) },
                  { Shape::highPass, 5, 700, butterworthLowPassDb (6, 1000, 700) },
                  { Shape::bandPass, 4, 1000, 0 },
                  { Shape::notch, 4, 0, 0 },
                  { Shape::lowShelf, 8, 0, 9 },
                  { Shape::lowShelf, 2, 1000, 4.5 },
                  { Shape::highShelf, 2, nyquist, 9 },
                  { Shape::highShelf, 2, 1000, 4.5 },
                  { Shape::peaking, 16, 1000, 9 },
                  { Shape::peaking, 2, 0, 0 },
                  { Shape::allPass, 4, 1234, 0 } };

    for (const auto& [shape, order, frequency, expectedDb] : cases)
    {
        SCOPED_TRACE (testing::Message() << "shape " << (int) shape << " at " << frequency);
        StudioEqBand band (1000, 2, 9, -6, rate);
        band.setType (shape);
        band.setOrder (order);

        // Each expected value is lowered by the band's output gain of -6 dB, both in the processed
        // impulse and in the computed magnitude.
        EXPECT_NEAR (measureProcessDb (band, frequency), expectedDb - 6, 0.005);
        EXPECT_NEAR (toDecibels (band.getMagnitudeForFrequency (frequency)), expectedDb - 6, 0.005);
    }
}

TEST (StudioEqBand, LimitsItsOrderAndResonatesOnRequest)
{
    StudioEqBand band (1000, 1, 0, 0, rate);
    band.setType (Shape::lowPass);

    // Orders are rounded up to an even number and kept within 2 to 16: 5 becomes 6, 0 becomes 2
    // and 20 becomes 16.
    for (const auto& [asked, given] : { std::pair { 5, 6 }, { 0, 2 }, { 20, 16 } })
    {
        band.setOrder (asked);
        EXPECT_EQ (band.getOrder(), given);
    }

    band.setType (Shape::lowShelf);
    // Set as a plain field while the band is a low shelf. After the change to low-pass the gain at
    // the corner is 4, or 12.04 dB, instead of the 0.7071 of a Butterworth response.
    band.firstSectionQ = 4;
    band.setType (Shape::lowPass);
    EXPECT_NEAR (measureProcessDb (band, 1000), toDecibels (4), 1e-6);

    // Unlike the bypassed Butterworth filter above, a band that is switched off also reports a
    // magnitude of 1.
    band.enabled = false;
    EXPECT_NEAR (measureProcessDb (band, 1000), 0, 1e-9);
    EXPECT_EQ (band.getMagnitudeForFrequency (1000), 1);
}

TEST (Filters, NeitherDesignNorProcessingAllocates)
{
    // The block and the filters are made before the counting starts, so memory taken by their
    // construction does not count.
    auto block = makeNoise (64);
    auto matched = makeMatched (Matched::peaking);
    ButterworthFilter<16> butterworth (ButterworthType::highPass, rate);
    StudioEqBand band (1000, 1, 3, 0, rate);

    // Each filter is redesigned and then run at once, so that work put off from the setter to the
    // next block is counted as well.
    const auto redesignAndProcess = [&]
    {
        matched.setFrequency (500);
        matched.process (block.data(), block.data(), 64);
        butterworth.setOrder (7);
        butterworth.processBlock (block.data(), block.data(), 64);
        band.setType (Shape::notch);
        band.process (block.data(), block.data(), 64);
    };

    EXPECT_EQ (countHeapOperations (redesignAndProcess), 0);
}
} // namespace
