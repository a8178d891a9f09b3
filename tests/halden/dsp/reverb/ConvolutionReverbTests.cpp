#include "halden/dsp/InPieces.h"
#include "halden/dsp/reverb/ConvolutionReverb.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"
#include "support/PlainToneFilters.h"
#include "support/Routing.h"
#include "support/Signals.h"

#include <bit>
#include <gtest/gtest.h>
#include <span>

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

namespace
{
/** The reverb's convolution one sample at a time in double, with each side's response as it stands at that sample: a
    new response from the call that takes it on, with no past input; a new shape on the first 4096 taps from the call
    that sees it on, and on each 2048 taps after them in turn, one stretch after each call's chunk of 64 samples that
    brings the count of samples to another interval. Until its turn a stretch keeps the shape that it had. */
class PlainReshaping
{
public:
    /** For responses of this many taps. */
    PlainReshaping (float rateToUse, int length)
        : interval ((int) std::ceil (64.0 * rateToUse / 44100)),
          stretchCount ((length - earlyLength + stretchLength - 1) / stretchLength),
          rate (rateToUse)
    {
    }

    void setResponse (const std::array<Signal, 2>& kernels)
    {
        double sum = 0;

        for (const float tap : kernels[0])
            sum += std::abs (tap);

        for (size_t side = 0; side < 2; ++side)
        {
            auto& [unshaped, taps, inputs] = sides[side];
            unshaped.assign (kernels[side].begin(), kernels[side].end());

            for (auto& tap : unshaped)
                tap /= sum;

            taps = unshaped;
            inputs.clear();
        }

        shapeInUse = {};
        nextStretch = stretchCount;
    }

    void setShape (float decayRate, float fadeInFraction) { shape = { decayRate, fadeInFraction }; }

    /** One call of the reverb over both sides' input, which is the same. */
    void process (const float* input, std::array<double*, 2> outputs, int n)
    {
        if (shape != shapeInUse)
        {
            shapeInUse = shape;
            reshape (0, earlyLength);
            nextStretch = 0;
        }

        for (int start = 0; start < n; start += 64)
        {
            const int count = std::min (64, n - start);

            for (int i = start; i < start + count; ++i)
                for (size_t side = 0; side < 2; ++side)
                    outputs[side][i] = sides[side].convolve (input[i]);

            for (counter += count; counter >= interval; counter -= interval)
                if (nextStretch < stretchCount)
                {
                    const int from = earlyLength + nextStretch++ * stretchLength;
                    reshape (from, from + stretchLength);
                }
        }
    }

private:
    static constexpr int earlyLength = 4096, stretchLength = 2048;

    struct Side
    {
        std::vector<double> unshaped, taps, inputs;

        double convolve (float input)
        {
            inputs.push_back (input);
            const size_t count = std::min (taps.size(), inputs.size());
            const double* newest = inputs.data() + inputs.size() - 1;
            double sums[8] {};
            size_t k = 0;

            for (; k + 8 <= count; k += 8)
                for (size_t j = 0; j < 8; ++j)
                    sums[j] += taps[k + j] * newest[-(std::ptrdiff_t) (k + j)];

            for (size_t j = 0; k < count; ++k, ++j)
                sums[j] += taps[k] * newest[-(std::ptrdiff_t) k];

            double sum = 0;

            for (const double part : sums)
                sum += part;

            return sum;
        }
    };

    void reshape (int from, int to)
    {
        const int length = (int) sides[0].unshaped.size();
        const auto [decayRate, fadeInFraction] = shapeInUse;
        const int fadeEnd = std::min ((int) std::lround (fadeInFraction * 250 * rate / 1000), length) - 1;

        for (auto& [unshaped, taps, inputs] : sides)
            for (int i = from; i < std::min (to, length); ++i)
            {
                const double u = 2 * (double) i / fadeEnd;
                const double fade = i >= fadeEnd ? 1
                                    : u < 1      ? 0.5 * u / (4.5 - 3.5 * u)
                                                 : 0.5 * ((u - 1) * 4.5 / ((u - 1) * 3.5 + 1) + 1);
                taps[(size_t) i] = unshaped[(size_t) i] * std::exp (-i * (double) decayRate) * fade;
            }
    }

    const int interval, stretchCount;
    const float rate;
    int counter = 0, nextStretch = 0;
    std::pair<float, float> shape {}, shapeInUse {};
    std::array<Side, 2> sides;
};
} // namespace

// A new shape and a new response play at once, with no stretch of either left on the old one for a while: at 96 and
// 192 kHz, through a response long enough for the longest blocks, in calls of 1 to more than the prepared block, in
// both partitions and with either kernel, the reverb stays within -100 dB of the plain form's peak, which its single
// precision allows. A second shape comes while the first is still on its way through the tail, and the new response
// while the second is.
TEST (ConvolutionReverb, PlaysEachChangeOfItsResponseAtOnce)
{
    constexpr int length = 90000;
    constexpr size_t total = 60000;
    const auto makeResponse = [] (unsigned seed)
    {
        auto taps = support::makeNoise<float> (length, 1, seed);

        for (int i = 0; i < length; ++i)
            taps[(size_t) i] *= (float) std::exp (-i * 3e-5);

        return taps;
    };

    const std::array first { makeResponse (4), makeResponse (5) }, second { makeResponse (6), makeResponse (7) };
    const auto input = support::makeNoise<float> (total, 1, 9);

    struct Move
    {
        size_t at;
        float decayRate, fadeInFraction;
        bool isNewResponse;
    };

    const Move moves[] { { 40000, 1.5e-5f, 0, false },
                         { 44000, -1e-5f, 0, false },
                         { 50000, -1e-5f, 0, true },
                         { 53000, 2e-5f, 0.3f, false } };

    for (const auto& [rate, pieces] :
         { std::pair (96000.0f, std::vector { 1, 63, 64, 65, 700, 0, 3, 1500, 129, 2, 333 }),
           { 192000.0f, std::vector { 512, 1, 77, 1024, 5, 64, 700 } } })
    {
        // The plain form, and where each move falls: at the start of the first call from its sample on.
        PlainReshaping plain (rate, length);
        plain.setResponse (first);
        std::array<std::vector<double>, 2> convolved { std::vector<double> (total), std::vector<double> (total) };
        std::vector<size_t> callsWithMoves;
        size_t nextMove = 0;

        forEachPiece (total, pieces,
                      [&] (size_t at, int n)
                      {
                          if (nextMove < std::size (moves) && at >= moves[nextMove].at)
                          {
                              const auto& move = moves[nextMove++];
                              callsWithMoves.push_back (at);
                              plain.setShape (move.decayRate, move.fadeInFraction);

                              if (move.isNewResponse)
                                  plain.setResponse (second);
                          }

                          plain.process (&input[at], { &convolved[0][at], &convolved[1][at] }, n);
                      });

        // The filters and the vibrato line of a reverb at this rate without a response.
        const auto throughWetPathAt = [&] (const std::vector<double>& signal)
        {
            Reverb wetPath (rate);
            wetPath.setMaximumBlockSize (512);
            wetPath.setDryLevel (0);
            return run (wetPath, Signal (signal.begin(), signal.end())).first;
        };
        const std::array expected { throughWetPathAt (convolved[0]), throughWetPathAt (convolved[1]) };

        for (const auto partition : { Reverb::Partition::shortBlocks, Reverb::Partition::preparedBlock })
            for (const bool portable : { false, true })
            {
                SCOPED_TRACE (testing::Message()
                              << rate << " Hz, partition " << (int) partition << ", portable " << portable);
                platform::setPortableKernelsOnly (portable);
                Reverb reverb (rate, {}, partition);
                reverb.setMaximumBlockSize (512);
                reverb.setDryLevel (0);
                reverb.setImpulseResponse (first[0].data(), length, first[1].data(), length);

                Signal left = input, right (total);
                size_t move = 0;

                forEachPiece (total, pieces,
                              [&] (size_t at, int n)
                              {
                                  if (move < callsWithMoves.size() && at == callsWithMoves[move])
                                  {
                                      reverb.setDecayRate (moves[move].decayRate);
                                      reverb.setFadeInFraction (moves[move].fadeInFraction);

                                      if (moves[move].isNewResponse)
                                          reverb.setImpulseResponse (second[0].data(), length, second[1].data(),
                                                                     length);
                                      ++move;
                                  }

                                  reverb.processMonoToStereo (&left[at], &left[at], &right[at], n);
                              });

                for (const auto& [output, plainOutput] : { std::pair (&left, &expected[0]), { &right, &expected[1] } })
                {
                    const double peak = support::getPeak (*plainOutput);
                    double worst = 0;
                    size_t worstAt = 0;

                    for (size_t i = 0; i < total; ++i)
                        if (const double difference = std::abs ((*output)[i] - (*plainOutput)[i]); difference > worst)
                        {
                            worst = difference;
                            worstAt = i;
                        }

                    EXPECT_LT (support::toDecibels (worst / peak), -100) << "at sample " << worstAt;
                }
            }
    }

    platform::setPortableKernelsOnly (false);
}

// Against a plain convolution in double precision through the same wet path: in calls of the prepared block, in ragged
// calls shorter and longer than it, after a new block size that builds the convolvers again (with the response set
// last, not the one playing), and after a NaN and an infinity; with the fastest and the portable kernels.
TEST (ConvolutionReverb, APreparedBlockPartitionMatchesDirectConvolution)
{
    constexpr int length = 4096;
    const auto first = support::makeNoise<float> (length, 1, 6), kernel = support::makeNoise<float> (length, 1, 7),
               other = support::makeNoise<float> (length, 1, 8);
    const auto signal = support::makeNoise<float> (20000);
    double sum = 0;

    for (const float tap : kernel)
        sum += std::abs (tap);

    std::vector<double> left, right;

    for (int i = 0; i < length; ++i)
    {
        left.push_back (kernel[(size_t) i] / sum);
        right.push_back (other[(size_t) i] / sum);
    }

    const auto expectedLeft = throughWetPath (support::convolve (signal, left)),
               expectedRight = throughWetPath (support::convolve (signal, right));
    const auto tolerance = 1e-6 * support::getPeak (expectedLeft);

    for (const bool portable : { false, true })
    {
        SCOPED_TRACE (testing::Message() << "portable kernels " << portable);
        platform::setPortableKernelsOnly (portable);
        Reverb reverb (rate, { .preDelay = false, .shimmer = false }, Reverb::Partition::preparedBlock);
        reverb.setMaximumBlockSize (128);
        reverb.setDryLevel (0);
        reverb.setImpulseResponse (first.data(), length, first.data(), length);
        run (reverb, signal);
        reverb.setImpulseResponse (kernel.data(), length, other.data(), length);
        reverb.setMaximumBlockSize (1024);
        reverb.reset();

        // Each round ends with a sample that is not finite, and the next one shows that a reset clears it.
        for (const auto& [pieces, spoiler] :
             { std::pair (std::vector { 1024 }, std::numeric_limits<float>::quiet_NaN()),
               { std::vector { 1, 1023, 77, 2500, 1024, 64, 0, 300 }, -std::numeric_limits<float>::infinity() },
               { std::vector { 1024 }, 0.0f } })
        {
            const auto [outLeft, outRight] = run (reverb, signal, pieces);
            EXPECT_LT (support::getLargestDifference (outLeft, expectedLeft), tolerance) << pieces.size();
            EXPECT_LT (support::getLargestDifference (outRight, expectedRight), tolerance) << pieces.size();

            auto spoiled = signal;
            spoiled[5000] = spoiler;
            const auto [spoiledLeft, spoiledRight] = run (reverb, spoiled, pieces);
            EXPECT_EQ (std::isfinite (spoiler), std::isfinite (spoiledLeft[5000 + vibratoDelay]));
            EXPECT_EQ (std::isfinite (spoiler), std::isfinite (spoiledRight[5000 + vibratoDelay]));
            reverb.reset();
        }
    }

    platform::setPortableKernelsOnly (false);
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

namespace
{
using support::Routing;

/** A setting that one block makes before it plays. */
struct Move
{
    size_t block;
    std::function<void (Reverb&)> apply;
};

/** Plays a script of ragged blocks, each of them in calls of at most this many samples from its start. */
std::array<Signal, 2> playScript (Halden::ReverbPaths paths, Routing routing, const std::array<Signal, 2>& input,
                                  int longestCall)
{
    constexpr int prepared = 512;
    const std::vector<int> blocks { 512, 1, 63, 64, 65, 700, 0, 200, 3, 1500, 129 };
    const auto kernel = support::makeNoise<float> (60000, 1, 4), other = support::makeNoise<float> (60000, 1, 5);

    // A new shape reshapes the late tail over the following blocks. The resets start afresh before each of the
    // input's non-finite samples, which stay in the tone filters.
    const Move moves[] {
        { 0, [] (Reverb& reverb) { reverb.setPreDelay (3); } },
        { 4, [] (Reverb& reverb) { reverb.setDecayRate (2e-5f); } },
        { 12, [] (Reverb& reverb) { reverb.setModulationDepth (0.4f); } },
        { 15, [] (Reverb& reverb) { reverb.setDecayRate (1e-5f); } },
        { 17, [] (Reverb& reverb) { reverb.setDecayRate (3e-5f); } },
        { 20, [] (Reverb& reverb) { reverb.setFadeInFraction (0.3f); } },
        { 27, [] (Reverb& reverb) { reverb.setShimmerAmount (0.2f); } },
        { 33, [] (Reverb& reverb) { reverb.setModulationDepth (0); } },
        { 36, [] (Reverb& reverb) { reverb.setDecayRate (0); } },
        { 38, [] (Reverb& reverb) { reverb.setFadeInFraction (0); } },
        { 40, [] (Reverb& reverb) { reverb.setDecayRate (-1e-5f); } },
        { 52, [] (Reverb& reverb) { reverb.reset(); } },
        { 75, [] (Reverb& reverb) { reverb.reset(); } },
    };

    Reverb reverb (rate, paths);
    reverb.setMaximumBlockSize (prepared);
    reverb.setImpulseResponse (kernel.data(), (int) kernel.size(), other.data(), (int) other.size());
    reverb.setShimmerDelay (20);

    std::array<Signal, 2> output { Signal (input[0].size()), Signal (input[0].size()) };
    size_t block = 0;

    forEachPiece (input[0].size(), blocks,
                  [&] (size_t blockStart, int blockLength)
                  {
                      for (const auto& move : moves)
                          if (move.block == block)
                              move.apply (reverb);

                      for (int done = 0; done < blockLength; done += longestCall)
                      {
                          const size_t at = blockStart + (size_t) done;
                          support::processRouted (reverb, routing, &input[0][at], &input[1][at], &output[0][at],
                                                  &output[1][at], std::min (longestCall, blockLength - done));
                      }

                      ++block;
                  });

    return output;
}

size_t countDifferences (const Signal& a, const Signal& b)
{
    size_t differing = 0;

    for (size_t i = 0; i < a.size(); ++i)
        differing += std::bit_cast<std::uint32_t> (a[i]) != std::bit_cast<std::uint32_t> (b[i])
                     && ! (std::isnan (a[i]) && std::isnan (b[i]));

    return differing;
}
} // namespace

// A block plays the same bits whichever way it goes through the reverb: apart, in place, or mono into stereo over its
// input, which keeps a copy of the dry signal; in either partition, in blocks of any length, past the prepared one too,
// with a still and a sweeping vibrato, into a NaN at the end, which the filters keep, and with either kernel (any NaN
// counts as any other).
TEST (ConvolutionReverb, PlaysTheSameBitsInPlaceAsApart)
{
    constexpr size_t length = 8000;
    const std::vector<int> blocks { 512, 1, 700, 63, 1500, 2, 1024 };
    const auto input = support::makeNoiseAndBurstsEndingInNanAndInfinity<float> (length, 600)[0];
    const std::array kernels { support::makeNoise<float> (1500, 1, 4), support::makeNoise<float> (1500, 1, 5) };

    for (const auto partition : { Reverb::Partition::shortBlocks, Reverb::Partition::preparedBlock })
        for (const float depth : { 0.0f, 0.4f })
            for (const bool portable : { false, true })
            {
                SCOPED_TRACE (testing::Message()
                              << "partition " << (int) partition << ", depth " << depth << ", portable " << portable);
                platform::setPortableKernelsOnly (portable);
                std::array<std::unique_ptr<Reverb>, 3> reverbs;

                for (auto& reverb : reverbs)
                {
                    reverb = std::make_unique<Reverb> (
                        rate, Halden::ReverbPaths { .preDelay = false, .shimmer = false }, partition);
                    reverb->setMaximumBlockSize (512);
                    reverb->setImpulseResponse (kernels[0].data(), 1500, kernels[1].data(), 1500);
                    reverb->setDryLevel (0.4f);
                    reverb->setWetLevel (0.6f);
                    reverb->setHighPassFrequency (150);
                    reverb->setModulationRate (3);
                    reverb->setModulationDepth (depth);
                }

                std::array<Signal, 2> apart { Signal (length), Signal (length) }, inPlace { input, input },
                    widened { input, Signal (length) };
                forEachPiece (length, blocks,
                              [&] (size_t at, int n)
                              {
                                  reverbs[0]->processStereo (&input[at], &input[at], &apart[0][at], &apart[1][at], n);
                                  reverbs[1]->processStereo (&inPlace[0][at], &inPlace[1][at], &inPlace[0][at],
                                                             &inPlace[1][at], n);
                                  reverbs[2]->processMonoToStereo (&widened[0][at], &widened[0][at], &widened[1][at],
                                                                   n);
                              });

                // The NaN also takes the convolution of the call that it comes in, up to 1024 samples, before it.
                EXPECT_TRUE (support::isFinite (std::span (apart[0]).first (length - 600 - 1024)));

                for (const size_t side : { 0u, 1u })
                {
                    EXPECT_EQ (countDifferences (inPlace[side], apart[side]), 0u) << "side " << side;
                    EXPECT_EQ (countDifferences (widened[side], apart[side]), 0u) << "side " << side;
                }
            }

    platform::setPortableKernelsOnly (false);
}

// A block plays what its chunks of the convolvers' short length play each on its own, with and without the shimmer,
// while the response is reshaped and while it is not, NaN and infinity included (any NaN counts as any other).
TEST (ConvolutionReverb, TakesABlockAsItTakesItsChunks)
{
    constexpr size_t length = 30000;
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    auto input = support::makeNoiseAndBursts<float> (length);

    // Each after one of the script's resets.
    input[0][17000] = input[1][24000] = -infinity;
    input[1][17000] = input[0][24000] = nan;

    for (const bool shimmer : { false, true })
        for (const auto routing : { Routing::mono, Routing::monoToStereo, Routing::stereo })
            for (const bool portable : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "shimmer " << shimmer << ", routing " << (int) routing
                                                 << ", portable kernels " << portable);
                platform::setPortableKernelsOnly (portable);
                const Halden::ReverbPaths paths { .preDelay = true, .shimmer = shimmer };
                const auto whole = playScript (paths, routing, input, (int) length),
                           chunked = playScript (paths, routing, input, 64);

                for (const size_t side : { 0u, 1u })
                    EXPECT_EQ (countDifferences (whole[side], chunked[side]), 0u) << "side " << side;
            }

    platform::setPortableKernelsOnly (false);
}

namespace
{
/** The reverb's paths around its convolvers, one sample at a time in double: the pre-delay as its fade from the
    longest delay's silence to a delay one sample short, the input gain, a direct convolution with the normalised
    response, each side's tone filters and vibrato, and the mix of the wet signal with the input. */
class PlainReverb
{
public:
    struct Settings
    {
        int preDelay, fadeLength;
        float inputGain, outputGain, dry, wet, depth;
        double kernelGain;
    };

    PlainReverb (const Settings& settingsToUse, const std::array<Signal, 2>& kernelsToUse)
        : settings (settingsToUse),
          kernels (kernelsToUse)
    {
        for (auto& side : sides)
        {
            side.vibrato.setRate (3);
            side.vibrato.setDepth (settings.depth);
        }
    }

    /** After a reset the pre-delay has no fade to make. */
    void reset() { *this = PlainReverb (settings, kernels, false); }

    /** The next sample of one side; the dry signal is that side's input. */
    double process (size_t side, float input)
    {
        auto& [inputs, convolverInputs, filters, vibrato] = sides[side];
        const auto age = (size_t) settings.preDelay;
        inputs.push_back (input);

        if (settings.preDelay == 0)
        {
            convolverInputs.push_back (settings.inputGain * (double) input);
            return finish (side, input);
        }

        // Both delay mixers are fully wet: they mix in the input at 0, which lets its NaN through.
        const double delayed = inputs.size() >= age ? inputs[inputs.size() - age] : 0.0;
        const double share = isFading ? std::min (1.0, (double) (inputs.size() - 1) / settings.fadeLength) : 1;
        const double mixedIn = 0 * (double) input;
        convolverInputs.push_back (settings.inputGain * (share * (mixedIn + delayed) + (1 - share) * mixedIn));
        return finish (side, input);
    }

private:
    /** The convolution of the side's inputs so far, the filters, the vibrato and the mix. */
    double finish (size_t side, float input)
    {
        auto& [inputs, convolverInputs, filters, vibrato] = sides[side];
        double convolved = 0;
        const auto& kernel = kernels[side];

        for (size_t tap = 0; tap < std::min (kernel.size(), convolverInputs.size()); ++tap)
            convolved += settings.kernelGain * kernel[tap] * convolverInputs[convolverInputs.size() - 1 - tap];

        const double wet = vibrato.processSample (filters.process ((float) convolved));
        return settings.wet * settings.outputGain * Reverb::wetMakeUpGain * wet + settings.dry * input;
    }

    PlainReverb (const Settings& settingsToUse, const std::array<Signal, 2>& kernelsToUse, bool fading)
        : PlainReverb (settingsToUse, kernelsToUse)
    {
        isFading = fading;
    }

    struct Side
    {
        std::vector<double> inputs, convolverInputs;
        support::PlainToneFilters filters { rate, 150, 6000, Halden::ToneFilters::Order::highPassFirst };
        ModulatedDelay vibrato { rate };
    };

    Settings settings;
    std::array<Signal, 2> kernels;
    std::array<Side, 2> sides;
    bool isFading = true;
};
} // namespace

// In blocks of any length, in place and apart, in every routing, with a still and a sweeping vibrato, with a pre-delay
// and without one at unity input gain, and through a NaN and an infinity and a reset, the reverb stays within -100 dB
// of its plain form, which its single precision allows (any NaN counts as any other).
TEST (ConvolutionReverb, PlaysThePlainFormOfItsPaths)
{
    constexpr size_t length = 9000, resetAt = 6000;
    const std::vector<int> blocks { 512, 1, 63, 64, 65, 700, 0, 3, 1500, 129 };
    const std::array kernels { support::makeNoise<float> (1500, 1, 4), support::makeNoise<float> (1500, 1, 5) };
    auto input = support::makeNoiseAndBursts<float> (length);
    input[0][resetAt - 100] = std::numeric_limits<float>::quiet_NaN();
    input[1][resetAt - 100] = -std::numeric_limits<float>::infinity();
    double leftSum = 0;

    for (const float tap : kernels[0])
        leftSum += std::abs (tap);

    struct Input
    {
        bool hasPreDelay;
        int preDelayAge;
        float gain;
    };

    for (const auto [hasPreDelay, preDelayAge, inputGain] : { Input { true, 132, 0.7f }, Input { false, 0, 1 } })
        for (const float depth : { 0.0f, 0.4f })
            for (const auto routing : { Routing::mono, Routing::monoToStereo, Routing::stereo })
                for (const bool inPlace : { true, false })
                    for (const bool portable : { false, true })
                    {
                        SCOPED_TRACE (testing::Message()
                                      << "pre-delay " << hasPreDelay << ", depth " << depth << ", routing "
                                      << (int) routing << ", in place " << inPlace << ", portable " << portable);
                        platform::setPortableKernelsOnly (portable);
                        Reverb reverb (rate, { .preDelay = hasPreDelay, .shimmer = false });
                        reverb.setMaximumBlockSize (512);
                        reverb.setImpulseResponse (kernels[0].data(), 1500, kernels[1].data(), 1500);
                        reverb.setPreDelay (3);
                        reverb.setInputGain (inputGain);
                        reverb.setOutputGain (1.3f);
                        reverb.setDryLevel (0.4f);
                        reverb.setWetLevel (0.6f);
                        reverb.setHighPassFrequency (150);
                        reverb.setLowPassFrequency (6000);
                        reverb.setModulationRate (3);
                        reverb.setModulationDepth (depth);
                        PlainReverb plain ({ preDelayAge, 441, inputGain, 1.3f, 0.4f, 0.6f, depth, 1 / leftSum },
                                           kernels);

                        const size_t sides = routing == Routing::mono ? 1 : 2;
                        const auto source = [&] (size_t side) -> const Signal&
                        { return input[routing == Routing::stereo ? side : 0]; };
                        std::array<Signal, 2> output { source (0), sides == 2 ? source (1) : Signal (length) };
                        std::array<Signal, 2> expected { Signal (length), Signal (length) };

                        forEachPiece (length, blocks,
                                      [&] (size_t at, int n)
                                      {
                                          if (at == resetAt)
                                          {
                                              reverb.reset();
                                              plain.reset();
                                          }

                                          const auto& from = inPlace ? output : input;
                                          support::processRouted (reverb, routing, &from[0][at],
                                                                  &from[routing == Routing::stereo][at], &output[0][at],
                                                                  &output[1][at], n);

                                          for (size_t side = 0; side < sides; ++side)
                                              for (size_t i = at; i < at + (size_t) n; ++i)
                                                  expected[side][i] = (float) plain.process (side, source (side)[i]);
                                      });

                        // Where a NaN or an infinity comes in, a call's stretch of the convolution is lost before it.
                        const size_t lostFrom = resetAt - 100 - 64;
                        const double tolerance = 1e-5 * support::getPeak (std::span (expected[0]).first (lostFrom));

                        const auto matches = [&] (float sample, float plainSample) {
                            return std::abs (sample - plainSample) <= tolerance
                                   || (std::isnan (sample) && std::isnan (plainSample));
                        };

                        for (size_t side = 0; side < sides; ++side)
                            for (size_t i = 0; i < length; ++i)
                                ASSERT_TRUE ((i >= lostFrom && i < resetAt)
                                             || matches (output[side][i], expected[side][i]))
                                    << "side " << side << " at " << i << ": " << output[side][i] << " for "
                                    << expected[side][i];
                    }

    platform::setPortableKernelsOnly (false);
}

// What follows each side's convolver, both sides at once and one alone, plays its plain form, to the bit but for the
// fastest kernel's tone filters, which fuse each product into its sum and stay within -120 dB: the high-pass, rounded
// to float, then the low-pass, rounded to float, the vibrato and the mix, which goes over the wet signal, over the dry
// one, or elsewhere. In blocks of any length, past the prepared one too, with still and sweeping vibratos and one of
// each side by side, with and without the dry signal, into a NaN and an infinity (any NaN counts as any other), and
// with either kernel.
TEST (ReverbChannel, FinishesAsThePlainFormOfItsSteps)
{
    constexpr size_t length = 9000;
    constexpr float wetGain = 60;
    const std::vector<int> blocks { 512, 1, 0, 3, 4, 700, 63, 1500, 129, 2 };
    const auto wet = [&]
    {
        auto signal = support::makeNoiseAndBursts<float> (length);
        signal[0][length - 300] = std::numeric_limits<float>::quiet_NaN();
        signal[1][length - 300] = std::numeric_limits<float>::infinity();
        return signal;
    }();
    auto dry = support::makeNoiseAndBurstsWithNanAndInfinity<float> (length);
    std::ranges::reverse (dry[0]);

    struct PlainSide
    {
        support::PlainToneFilters filters { rate, 150, 6000, Halden::ToneFilters::Order::highPassFirst };
        ModulatedDelay vibrato { rate };
    };

    enum class Into
    {
        wet,
        dry,
        apart
    };

    for (const auto& [sides, into] :
         { std::pair (1u, Into::wet), { 1u, Into::dry }, { 2u, Into::wet }, { 2u, Into::dry }, { 2u, Into::apart } })
        for (const auto depths : { std::array { 0.0f, 0.0f }, { 0.4f, 0.4f }, { 0.0f, 0.4f } })
            for (const float dryGain : { 0.4f, 0.0f })
                for (const bool portable : { false, true })
                {
                    SCOPED_TRACE (testing::Message()
                                  << "sides " << sides << ", into " << (int) into << ", depths " << depths[0] << " and "
                                  << depths[1] << ", dry " << dryGain << ", portable " << portable);
                    platform::setPortableKernelsOnly (portable);
                    std::array channels { Halden::ReverbChannel (rate, {}), Halden::ReverbChannel (rate, {}) };
                    std::array<PlainSide, 2> plain;

                    for (size_t side = 0; side < 2; ++side)
                    {
                        channels[side].setMaximumBlockSize (512);
                        channels[side].filters.setHighPassFrequency (150);
                        channels[side].filters.setLowPassFrequency (6000);

                        for (auto* vibrato : { &channels[side].modulation, &plain[side].vibrato })
                        {
                            vibrato->setRate (3);
                            vibrato->setDepth (depths[side]);
                        }
                    }

                    auto wetArrays = wet, dryArrays = dry, apart = wet;
                    auto& output = into == Into::wet ? wetArrays : into == Into::dry ? dryArrays : apart;
                    forEachPiece (
                        length, blocks,
                        [&] (size_t at, int n)
                        {
                            std::array<Halden::ReverbChannel::Ending, 2> endings {};

                            for (size_t side = 0; side < 2; ++side)
                                endings[side] = { &wetArrays[side][at], &dryArrays[side][at], &output[side][at] };

                            if (sides == 2)
                                Halden::ReverbChannel::finishPair (channels[0], channels[1], endings[0], endings[1],
                                                                   wetGain, dryGain, n);
                            else
                                channels[0].finish (endings[0], wetGain, dryGain, n);
                        });

                    for (size_t side = 0; side < sides; ++side)
                    {
                        Signal expected (length);

                        for (size_t i = 0; i < length; ++i)
                            expected[i] =
                                wetGain * plain[side].vibrato.processSample (plain[side].filters.process (wet[side][i]))
                                + dryGain * dry[side][i];

                        const bool isExact = portable;
                        const double tolerance = support::fromDecibels (-120) * support::getFinitePeak (expected);
                        size_t differing = 0;

                        for (size_t i = 0; i < length; ++i)
                            differing +=
                                ! support::isNearPlainSample (output[side][i], expected[i], isExact ? 0 : tolerance);

                        EXPECT_EQ (isExact ? countDifferences (output[side], expected) : differing, 0u)
                            << "side " << side;
                    }
                }

    platform::setPortableKernelsOnly (false);
}
