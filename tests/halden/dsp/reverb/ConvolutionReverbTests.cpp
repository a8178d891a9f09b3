#include "halden/dsp/InPieces.h"
#include "halden/dsp/reverb/ConvolutionReverb.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using Signal = std::vector<float>;
using Reverb = Halden::ConvolutionReverb<float, 1>;

constexpr float rate = 44100;
constexpr size_t vibratoDelay = 44;

std::unique_ptr<Reverb> makeWetReverb()
{
    auto reverb = std::make_unique<Reverb> (rate);
    reverb->setMaximumBlockSize (512);
    reverb->setDryLevel (0);
    return reverb;
}

/** Mono to stereo, with the left output in the input's place. */
std::pair<Signal, Signal> run (Reverb& reverb, Signal left, const std::vector<int>& pieces = { 512, 1, 77 })
{
    Signal right (left.size());
    const auto process = [&] (size_t at, int n) { reverb.processMonoToStereo (&left[at], &left[at], &right[at], n); };
    EXPECT_EQ (support::countHeapOperations ([&] { forEachPiece (left.size(), pieces, process); }), 0);
    return { left, right };
}

/** What the wet path makes of a signal apart from the convolution: filters, vibrato delay and gain. */
Signal throughWetPath (const auto& signal)
{
    return run (*makeWetReverb(), Signal (signal.begin(), signal.end())).first;
}
} // namespace

TEST (ConvolutionReverb, StartsAsFiftyTimesTheInputAMillisecondLate)
{
    const auto response = throughWetPath (support::makeImpulse (20000));
    EXPECT_EQ (support::findPeakIndex (response), vibratoDelay);
    EXPECT_NEAR (std::abs (support::getSpectrumAt (response, 1000, rate)), 50, 0.05);
}

TEST (ConvolutionReverb, MatchesDirectConvolutionWithTheShapedResponse)
{
    constexpr int length = 9000, fadeEnd = 5511;
    const auto kernel = support::makeNoise<float> (length, 1, 2), other = support::makeNoise<float> (length, 1, 3);
    const auto signal = support::makeNoise<float> (12000);
    double sum = 0;
    std::vector<double> shaped;

    for (const float tap : kernel)
        sum += std::abs (tap);

    for (int i = 0; i < length; ++i)
    {
        const double u = 2 * std::min (1.0, (double) i / fadeEnd);
        const double fade = u < 1 ? 0.5 * u / (4.5 - 3.5 * u) : 0.5 * ((u - 1) * 4.5 / ((u - 1) * 3.5 + 1) + 1);
        shaped.push_back (other[(size_t) i] / sum * fade * std::exp (-i * 1e-4));
    }

    const auto reverb = makeWetReverb();
    reverb->setImpulseResponse (kernel.data(), length, other.data(), length);
    reverb->setDecayRate (1e-4f);
    reverb->setFadeInFraction (0.5f);

    const auto expected = throughWetPath (support::convolve (signal, shaped));
    EXPECT_LT (support::getLargestDifference (run (*reverb, signal).second, expected), 1e-5);

    run (*reverb, Signal (5000, std::numeric_limits<float>::quiet_NaN()));
    reverb->reset();
    EXPECT_LT (support::getLargestDifference (run (*reverb, signal).second, expected), 1e-5);
}

TEST (ConvolutionReverb, PreDelayIsOneSampleShortOnBothSides)
{
    const auto reverb = makeWetReverb();
    reverb->setPreDelay (100);
    const auto [left, right] = run (*reverb, support::makeImpulse<float> (10000, 1000));
    EXPECT_EQ (support::findPeakIndex (left), 1000 + 4409 + vibratoDelay);
    EXPECT_EQ (left, right);
}

TEST (ConvolutionReverb, ShimmerAddsTheOctaveOrTheTwelfth)
{
    using Step = DelayLinePitchShifter::Step;

    for (const auto& [step, heard, absent] :
         { std::tuple (Step::octaveUp, 2000, 3000), { Step::octaveAndFifthUp, 3000, 2000 } })
    {
        const auto reverb = makeWetReverb();
        reverb->setShimmerAmount (0.001f);
        reverb->setShimmerStep (step);
        const auto output = run (*reverb, support::makeSine<float> (1000, rate, 100000), { 512 }).first;
        const auto end = std::span (output).last (441);
        EXPECT_GT (support::getAmplitudeAt (end, heard, rate), 1);
        EXPECT_LT (support::getAmplitudeAt (end, absent, rate), 0.1);
    }
}

TEST (ConvolutionReverb, BothSidesChangeTheirResponseTogetherWhileAudioRuns)
{
    const auto reverb = makeWetReverb();
    std::atomic<bool> finished { false };

    const std::jthread loader (
        [&]
        {
            for (int length = 100; length < 12000; length += 500)
            {
                const auto kernel = support::makeNoise<float> ((size_t) length);
                reverb->setImpulseResponse (kernel.data(), length, kernel.data(), length);
            }

            finished = true;
        });

    for (float decay = 1e-5f; ! finished; decay = -decay)
    {
        reverb->setDecayRate (decay);
        const auto [left, right] = run (*reverb, support::makeNoise<float> (600));
        ASSERT_EQ (left, right);
    }
}
