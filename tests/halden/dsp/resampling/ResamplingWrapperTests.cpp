/*
 * Runs the oversampling and undersampling wrappers around a pass-through processor and compares
 * the output with the same filtering done plainly over the whole signal, within a tolerance or bit
 * by bit. The helpers build a wrapper, then feed it uneven pieces in place and fail if the heap is
 * touched. The oversampler works in double, up then down, and the undersampler in float, down then
 * up. The choice of portable kernels is shared by the tests, so those that switch it leave it at
 * false.
 */
#include "halden/dsp/InPieces.h"
#include "halden/dsp/resampling/FFTConvolutionFIROversamplerWrapper.h"
#include "halden/dsp/resampling/FFTConvolutionFIRUndersamplerWrapper.h"
#include "halden/dsp/resampling/WindowedSinc.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"
#include "support/PlainHalfBand.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Oversampler = Halden::FFTConvolutionFIROversamplerWrapper<double, 1>;
using Undersampler = Halden::FFTConvolutionFIRUndersamplerWrapper<float, 1>;

// The 1001 is above the maximum block size of 601 that wrap sets, and the 0 is an empty call;
// neither may change the output.
const std::vector<int> oddPieces { 1, 1, 63, 0, 2, 300, 7, 1001 };

/** Passes audio through, but claims a latency while it is active. */
struct Wire : Halden::AudioProcessor
{
    // It starts bypassed, so a wrapper reports only its filters' latency until a test makes the
    // inner processor active.
    Wire() : AudioProcessor (2, 2, 1) { setProcessingState (Halden::ProcessingState::Bypassed); }
    // Counted in samples at the inner rate: once active, it adds 1.5 outer samples inside the
    // oversampler and 6 inside the undersampler.
    float getLatency() const override { return 3; }
};

template <typename Wrapper>
std::unique_ptr<Wrapper> wrap (std::unique_ptr<Halden::AudioProcessor> inner = std::make_unique<Wire>())
{
    auto wrapper = std::make_unique<Wrapper> (2, Halden::FIRFilterDescriptor {}, 48000.0f);
    wrapper->setProcessor (std::move (inner));
    // An odd size makes the halved inner block size round up, from 300.5 to 301.
    wrapper->setMaximumBlockSize (601);
    return wrapper;
}

/** Runs the signal through the right side, with silence on the left. */
std::vector<double> runRight (Halden::AudioProcessor& processor, std::vector<double> right)
{
    std::vector<double> left (right.size());
    const auto run = [&] (size_t at, int n)
    { processor.processStereo (&left[at], &right[at], &left[at], &right[at], n); };

    EXPECT_EQ (support::countHeapOperations ([&] { forEachPiece (right.size(), oddPieces, run); }), 0);
    EXPECT_EQ (support::getPeak (left), 0);
    return right;
}

// Filters with 129 taps of a sinc that cuts off at a quarter of the sample rate, under a Kaiser
// window. The centre tap is set to 0.5 because the formula would divide by zero there; t = 1 gives
// 1 / pi, about 0.318, before the window, and the other even taps are zero up to rounding.
std::vector<double> halfBand (const std::vector<double>& signal)
{
    constexpr double pi = std::numbers::pi;
    std::vector<double> taps;

    for (int t = -64; t <= 64; ++t)
    {
        // 4096 is 64 squared, so the root falls from 1 at the centre to 0 at both ends, and the
        // window is 1 at the centre.
        const double window =
            std::cyl_bessel_i (0, 3 * pi * std::sqrt (1 - t * t / 4096.0)) / std::cyl_bessel_i (0, 3 * pi);
        taps.push_back (window * (t == 0 ? 0.5 : std::sin (pi * t / 2) / (pi * t)));
    }

    return support::convolve (signal, taps);
}

// Doubles the rate by putting a zero after each sample and filtering. The zeros halve the level of
// the band that the filter keeps, so the samples are doubled first.
std::vector<double> doubleRate (const std::vector<double>& signal)
{
    std::vector<double> stuffed;

    for (const double sample : signal)
        stuffed.insert (stuffed.end(), { 2 * sample, 0.0 });

    return halfBand (stuffed);
}

// Halves the rate by filtering, then keeping the even-numbered samples. Filtering has to come
// first, since dropping samples folds whatever lies above half the new rate down into the audio.
std::vector<double> halveRate (const std::vector<double>& signal)
{
    const auto filtered = halfBand (signal);
    std::vector<double> kept;

    for (size_t i = 0; i < filtered.size(); i += 2)
        kept.push_back (filtered[i]);

    return kept;
}
} // namespace

TEST (ResamplingWrappers, EqualPlainFilteringWithOddBlocksAndAfterAReset)
{
    const auto signal = support::makeNoise (3001);
    const auto over = wrap<Oversampler>();
    const auto under = wrap<Undersampler>();

    for (const bool portable : { true, false })
    {
        platform::setPortableKernelsOnly (portable);
        EXPECT_LT (support::getLargestDifference (runRight (*over, signal), halveRate (doubleRate (signal))), 1e-12);
        EXPECT_LT (support::getLargestDifference (runRight (*under, signal), doubleRate (halveRate (signal))), 1e-5);
        // Without the resets, the filter tails of the first pass would run into the second, which
        // expects a start from silence.
        over->reset();
        under->reset();
    }
}

namespace
{
/** Ragged pieces: none, one, odd ones, and one longer than the processor was prepared for. */
const std::vector<int> raggedPieces { 512, 0, 1, 37, 1500, 2, 333, 511 };

enum class Routing
{
    stereo,
    mono,
    monoToStereo
};

// Takes the signal by value and processes that copy in place, so the caller keeps the input to
// work out what to expect. With mono routing the right channel comes back untouched.
template <typename T>
std::array<std::vector<T>, 2> playInPieces (Halden::AudioProcessor& processor, Routing routing,
                                            std::array<std::vector<T>, 2> signal)
{
    auto& [left, right] = signal;

    const auto play = [&] (size_t at, int n)
    {
        if (routing == Routing::stereo)
            processor.processStereo (&left[at], &right[at], &left[at], &right[at], n);
        else if (routing == Routing::mono)
            processor.processMono (&left[at], &left[at], n);
        else
            processor.processMonoToStereo (&left[at], &left[at], &right[at], n);
    };

    EXPECT_EQ (support::countHeapOperations ([&] { forEachPiece (left.size(), raggedPieces, play); }), 0);
    return signal;
}

// Compares both sides with changeRate applied to the whole input at once. With factor 1 the input
// itself has to come back, bit for bit.
template <typename Wrapper, typename T>
void expectPlainFilteringsBits (int factor, Routing routing, auto&& changeRate)
{
    const auto wrapper = wrap<Wrapper>();
    wrapper->setMaximumBlockSize (512);
    wrapper->setFactor (factor);
    const auto signal = support::makeNoiseAndBurstsWithNanAndInfinity<T> (6000);
    const auto played = playInPieces (*wrapper, routing, signal);

    for (size_t side = 0; side < 2; ++side)
    {
        auto expected = signal[routing == Routing::monoToStereo ? 0 : side];

        if (factor == 2)
            expected = changeRate (expected);

        if (routing == Routing::mono && side == 1)
            expected = signal[1];

        // findFirstDifferentBits gives the length when nothing differs. Comparing bits also works
        // for NaN, which never compares equal to itself.
        EXPECT_EQ (support::findFirstDifferentBits (played[side], expected), expected.size())
            << "factor " << factor << ", routing " << (int) routing << ", side " << side;
    }
}
} // namespace

TEST (ResamplingWrappers, PlayTheBitsOfPlainFilteringOnBothSidesInRaggedBlocks)
{
    const support::PlainHalfBand<double> doubles;
    const support::PlainHalfBand<float> floats;
    const auto over = [&] (const auto& x) { return doubles.halveRate (doubles.doubleRate (x)); };
    const auto under = [&] (const auto& x) { return floats.doubleRate (floats.halveRate (x)); };

    for (const bool portable : { false, true })
    {
        platform::setPortableKernelsOnly (portable);

        for (const int factor : { 2, 1 })
        {
            for (const auto routing : { Routing::stereo, Routing::mono, Routing::monoToStereo })
            {
                expectPlainFilteringsBits<Oversampler, double> (factor, routing, over);
                expectPlainFilteringsBits<Undersampler, float> (factor, routing, under);
            }
        }
    }

    // The last pass left portable kernels on, and the setting would carry over into later tests.
    platform::setPortableKernelsOnly (false);
}

// With fused multiply-adds the filters add the two samples that share a tap before they multiply. That moves each
// output by a rounding: within -120 dB of the products in tap order, as the filters took them before, both ways round,
// in both precisions and through the two stages that the matching EQ's slot takes at the highest rates.
TEST (ResamplingWrappers, PairingTheSharedTapsStaysWithinRoundingOfTheTapOrder)
{
    const auto expectClose = [] (const auto& paired, const auto& inTapOrder, const char* where)
    {
        const auto distance = support::measureDistance (paired, inTapOrder);
        EXPECT_LT (distance.peak, -120) << where;
        EXPECT_LT (distance.rms, -120) << where;
    };

    const auto [doubles, other] = support::makeNoiseAndBursts<double> (6000);
    const std::vector<float> floats (doubles.begin(), doubles.end());
    const support::PlainHalfBand<double> pairedDoubles, doublesInTapOrder (false);
    const support::PlainHalfBand<float> pairedFloats, floatsInTapOrder (false);

    expectClose (pairedDoubles.halveRate (pairedDoubles.doubleRate (doubles)),
                 doublesInTapOrder.halveRate (doublesInTapOrder.doubleRate (doubles)), "up and down");

    for (const int stages : { 1, 2 })
    {
        auto paired = floats, inTapOrder = floats;

        // All halvings come before the doublings, so with two stages the signal is at a quarter of
        // its rate in the middle.
        for (int i = 0; i < stages; ++i)
        {
            paired = pairedFloats.halveRate (paired);
            inTapOrder = floatsInTapOrder.halveRate (inTapOrder);
        }

        for (int i = 0; i < stages; ++i)
        {
            paired = pairedFloats.doubleRate (paired);
            inTapOrder = floatsInTapOrder.doubleRate (inTapOrder);
        }

        expectClose (paired, inTapOrder, stages == 1 ? "down and up" : "twice down and up");
    }
}

TEST (ResamplingWrappers, DropOnlyTheSincsZerosOfTheDesign)
{
    // The same filtering with every tap of the design as it comes, rounding-level zeros included.
    std::vector<double> taps (129);
    designWindowedSincLowpass (taps.data(), 129, 0.25f, WindowType::kaiser);
    const auto filter = [&] (const std::vector<double>& signal) { return support::convolve (signal, taps); };
    const auto signal = support::makeNoise (3001);
    std::vector<double> stuffed, expected;

    for (const double sample : signal)
        stuffed.insert (stuffed.end(), { 2 * sample, 0.0 });

    // One pass stands for the filter after the zeros go in, the other for the filter before
    // samples are dropped.
    const auto filtered = filter (filter (stuffed));

    for (size_t i = 0; i < filtered.size(); i += 2)
        expected.push_back (filtered[i]);

    expected.resize (signal.size());
    const auto over = wrap<Oversampler>();
    const auto played = runRight (*over, signal);
    double error = 0, power = 0;

    for (size_t i = 0; i < signal.size(); ++i)
    {
        error += (played[i] - expected[i]) * (played[i] - expected[i]);
        power += signal[i] * signal[i];
    }

    // A ratio of energies takes 10 times the logarithm, so -120 dB allows an error energy of 1e-12
    // of the input's. An exact match gives minus infinity and passes.
    EXPECT_LT (10 * std::log10 (error / power), -120);
}

// An up filter that reaches back further than the window's tile holds plays long blocks as it plays short ones, to the
// bit, and within its window.
TEST (ResamplingWrappers, LongUpFiltersPlayLongBlocksAsShortOnes)
{
    const auto signal = support::makeNoise (6000);
    // Builds a new oversampler for each run, so neither run inherits the other's filter history
    // and only the piece length differs.
    const auto play = [&] (int pieceLength)
    {
        Oversampler over (2, Halden::FIRFilterDescriptor { .upLength = 1025 }, 48000);
        over.setProcessor (std::make_unique<Wire>());
        over.setMaximumBlockSize (1024);
        auto played = signal;
        forEachPiece (played.size(), { pieceLength },
                      [&] (size_t at, int n) { over.processMono (&played[at], &played[at], n); });
        return played;
    };

    for (const bool portable : { false, true })
    {
        platform::setPortableKernelsOnly (portable);
        const auto expected = play (50);
        EXPECT_EQ (support::findFirstDifferentBits (play (1024), expected), expected.size()) << portable;
    }

    platform::setPortableKernelsOnly (false);
}

TEST (ResamplingWrappers, AnImpulseArrivesAtTheReportedLatency)
{
    // Each 129-tap filter delays by 64 samples at the rate it runs at. The oversampler's two run
    // at double rate, so 128 / 2 = 64; the undersampler's two run at the outer rate, so 64 + 64 =
    // 128. Nested, the inner 128 samples count double, and 128 + 256 = 384.
    const std::pair<std::shared_ptr<Halden::AudioProcessor>, size_t> cases[] {
        { wrap<Oversampler>(), 64 },
        { wrap<Undersampler>(), 128 },
        { wrap<Undersampler> (wrap<Undersampler>()), 384 },
    };

    for (const auto& [wrapper, latency] : cases)
    {
        EXPECT_EQ (wrapper->getLatency(), (float) latency);
        EXPECT_EQ (support::findPeakIndex (runRight (*wrapper, support::makeImpulse (1000, 5))), 5 + latency);
    }
}

TEST (ResamplingWrappers, TheInnerProcessorFollowsTheFactor)
{
    const auto over = wrap<Oversampler>();
    const auto under = wrap<Undersampler>();
    EXPECT_EQ (over->getProcessor()->getSampleRate(), 96000);
    EXPECT_EQ (under->getProcessor()->getSampleRate(), 24000);
    EXPECT_EQ (under->getProcessor()->getMaximumBlockSize(), 301);

    over->getProcessor()->setProcessingState (Halden::ProcessingState::Active);
    under->getProcessor()->setProcessingState (Halden::ProcessingState::Active);
    // The filters take 64 and the inner processor 3 / 2; for the undersampler it is 128 plus 3 *
    // 2.
    EXPECT_EQ (over->getLatency(), 65.5);
    EXPECT_EQ (under->getLatency(), 134);

    // Bypassing takes the inner 3 samples out again, so the latency of 0 below shows that factor 1
    // leaves no filter delay.
    over->getProcessor()->setProcessingState (Halden::ProcessingState::Bypassed);
    over->setOversamplingFactor (1);
    over->setTempo (90);
    EXPECT_EQ (over->getProcessor()->getSampleRate(), 48000);
    EXPECT_EQ (over->getProcessor()->getTempo(), 90);
    EXPECT_EQ (over->getLatency(), 0);
    EXPECT_EQ (runRight (*over, support::makeNoise (100)), support::makeNoise (100));
}

// Each filter's sinc in its own precision: the double oversampler's taps are those of a double design.
TEST (WindowedSinc, IsDesignedInTheKernelsOwnPrecision)
{
    // Only the type of zero matters: it sets the precision of the whole calculation. The match has
    // to be exact, so evaluating the sinc in another order could fail by a rounding.
    const auto expect = [] (auto zero, int n)
    {
        using T = decltype (zero);
        std::vector<T> kernel ((size_t) n), window ((size_t) n);
        designWindowedSincLowpass (kernel.data(), n, 0.25f, WindowType::kaiser);
        fillWindow (window.data(), n, WindowType::kaiser);

        for (int i = 0; i < n; ++i)
        {
            // With 129 taps the centre is index 64, where t is 0 and needs the fixed 0.5; with 128
            // it is 63.5, so t is never 0.
            const T t = (T) i - (T) (n - 1) / 2, pi = std::numbers::pi_v<T>;
            const T sinc = t == 0 ? T (0.5) : std::sin (2 * pi * T (0.25) * t) / (pi * t);
            ASSERT_EQ (kernel[(size_t) i], sinc * window[(size_t) i]) << sizeof (T) << ", " << n << ", " << i;
        }
    };

    for (const int n : { 129, 128 })
    {
        expect (0.0f, n);
        expect (0.0, n);
    }
}
