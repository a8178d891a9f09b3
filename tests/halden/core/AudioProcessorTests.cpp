/*
 * Checks how processors cope with block lengths, sample types, processing states and routings,
 * using small processors whose output can be worked out by hand. GainPlusOne renders doubles and
 * records how much it was asked to render; two of them make a Pair, the stereo wrapper under test.
 * FloatPlusOne renders floats, so blocks of doubles must be converted for it. The switch for
 * portable kernels belongs to no processor, so the tests that change it put it back at their end.
 */
#include "halden/core/processors/SpecializedAudioProcessorStereoWrapper.h"
#include "platform/Cpu.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

using namespace Halden;

namespace
{
// At 1000 samples a second one sample lasts one millisecond, which keeps times easy to count.
constexpr float sampleRate = 1000.0f;

/** Multiplies by its "Gain" and adds 1, so that even its answer to silence shows. */
struct GainPlusOne : ProgrammableSpecializedAudioProcessor<double>
{
    GainPlusOne() : ProgrammableSpecializedAudioProcessor ("Gain", 1, 1, 1, sampleRate)
    {
        // The default position 0.5 in a range of 0 to 4 is a plain gain of 2, so an input of 3
        // gives 3 * 2 + 1 = 7.
        defineParameter (0, "Gain", 0.5f, { 0.0f, 4.0f });
        addMetadata ("Model", "Tape");
    }

    float getLatency() const override { return 5.0f; }

    void renderMono (const double* input, double* output, int numSamples) override
    {
        // The longest slice and the running total show how a caller's block was cut up, and
        // whether rendering ran at all.
        longestBlock = std::max (longestBlock, numSamples);
        samplesRendered += numSamples;

        for (int i = 0; i < numSamples; ++i)
            output[i] = input[i] * getParameterPlainValue (0) + 1.0;
    }

    int longestBlock = 0;
    int samplesRendered = 0;
};

struct Pair : SpecializedAudioProcessorStereoWrapper<double>
{
    // Only the left processor can be handed in. The right one is new, so any state it shares with
    // the left must have come through the wrapper.
    explicit Pair (std::unique_ptr<GainPlusOne> left = std::make_unique<GainPlusOne>())
        : SpecializedAudioProcessorStereoWrapper (std::move (left), std::make_unique<GainPlusOne>())
    {
    }
};

/** A float processor that adds 1 on each channel it renders, so that a block rendered while bypassed shows. */
struct FloatPlusOne : ProgrammableSpecializedAudioProcessor<float>
{
    FloatPlusOne() : ProgrammableSpecializedAudioProcessor ("Plus one", 0, 2, 2, sampleRate) {}

    void renderMono (const float* input, float* output, int numSamples) override
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = input[i] + 1.0f;
    }

    void renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                       int numSamples) override
    {
        renderMono (inLeft, outLeft, numSamples);
        renderMono (inRight, outRight, numSamples);
    }
};

template <typename Sample = double>
std::vector<Sample> playThrees (AudioProcessor& processor, int numSamples)
{
    std::vector<Sample> block (static_cast<std::size_t> (numSamples), Sample { 3 });
    // Input and output are the same buffer, so each test that plays threes covers in-place
    // processing as well.
    processor.processMono (block.data(), block.data(), numSamples);
    return block;
}

template <typename Sample = double>
std::vector<Sample> constant (Sample value, int numSamples)
{
    return std::vector<Sample> (static_cast<std::size_t> (numSamples), value);
}
} // namespace

// A block longer than the prepared size must be cut into slices of at most that size: 901 samples
// at size 300 need at least four.
TEST (AudioProcessor, TakesAnyBlockLengthInEitherTypePreparedOrNot)
{
    for (const int preparedSize : { 0, 16, 300 })
    {
        GainPlusOne processor;
        processor.setMaximumBlockSize (preparedSize);

        for (const int length : { 0, 1, 901 })
        {
            EXPECT_EQ (playThrees<double> (processor, length), constant (7.0, length));
            EXPECT_EQ (playThrees<float> (processor, length), constant (7.0f, length));
        }

        // An unprepared processor falls back to slices of 128. The calls of length 901 are what
        // push longestBlock up to the limit.
        EXPECT_EQ (processor.longestBlock, preparedSize > 0 ? preparedSize : 128);
    }
}

TEST (AudioProcessor, EachStateGivesItsOutputAndAForcedOneWins)
{
    // Bypassed returns the input 3, renders nothing and reports no latency. Both muted states give
    // 0 and keep the latency of 5, but only MutedRunning goes on rendering. BypassedWithTail feeds
    // the processor silence and adds the dry input: 0 * 2 + 1 + 3 = 4.
    const struct
    {
        ProcessingState state;
        double output;
        int samplesRendered;
        float latency;
    } cases[] {
        { ProcessingState::Bypassed, 3.0, 0, 0.0f },
        { ProcessingState::Muted, 0.0, 0, 5.0f },
        { ProcessingState::MutedRunning, 0.0, 40, 5.0f },
        { ProcessingState::BypassedWithTail, 4.0, 40, 5.0f },
    };

    for (const auto& [state, output, samplesRendered, latency] : cases)
    {
        GainPlusOne own, forced;
        own.setProcessingState (state);
        // This processor's own state stays at its default, so the expected numbers can only come
        // from the forced one.
        forced.setForcedProcessingState (state);

        for (auto* processor : { &own, &forced })
        {
            EXPECT_EQ (playThrees (*processor, 40), constant (output, 40));
            EXPECT_EQ (processor->samplesRendered, samplesRendered);
            EXPECT_EQ (processor->getCurrentLatency(), latency);
        }
    }
}

// Bypass skips rendering but still takes doubles through the processor's float type, so each
// output must equal its input cast to float and back. The loops cover forty combinations of how
// the state is set, kernel, buffer sharing and routing.
TEST (AudioProcessor, ABypassedFloatProcessorRoundsBlocksOfDoublesToFloat)
{
    // Noise, bursts of it between near-silence and denormals, and values that a float cannot hold.
    std::vector<double> left (3000), right (3000);
    // A fixed start gives the same noise on each run. The unsigned arithmetic below may wrap,
    // which is well defined.
    std::uint64_t state = 0x9e3779b97f4a7c15;

    for (std::size_t i = 0; i < left.size(); ++i)
    {
        const auto next = [&]
        {
            state = state * 6364136223846793005 + 1442695040888963407;
            // Dropping 11 of 64 bits leaves 53, as many as a double holds exactly. Dividing by
            // 2^53 gives 0 up to but not including 1, which is then stretched to start at -1.
            return static_cast<double> (state >> 11) / 9007199254740992.0 * 2 - 1;
        };
        // Each 400 loud samples are followed by 400 scaled to 1e-41, far below the smallest normal
        // float of about 1.18e-38.
        const double level = (i / 400) % 2 == 0 ? 1.0 : 1e-41;
        left[i] = next() * level;
        right[i] = next() * level;
    }

    // 1e300 and 3.5e38 lie beyond the largest float, about 3.4e38, and become infinity. The right
    // channel gets the opposite sign, so swapped channels show.
    for (const double special : { 1e300, -1e300, 3.5e38, -0.0, std::nan ("") })
        left.push_back (special), right.push_back (-special);

    const auto rounded = [] (const std::vector<double>& samples)
    {
        std::vector<double> expected;

        for (const double sample : samples)
            expected.push_back (static_cast<double> (static_cast<float> (sample)));

        return expected;
    };
    // Comparing values would not do: NaN is unequal to itself, and -0.0 equals 0.0.
    const auto bits = [] (const std::vector<double>& samples)
    {
        std::vector<std::uint64_t> result;
        std::ranges::transform (samples, std::back_inserter (result),
                                [] (double sample) { return std::bit_cast<std::uint64_t> (sample); });
        return result;
    };

    const struct
    {
        Routing kind;
        // True for the routings that have no right input and fill the right output from the left
        // one.
        bool rightFromLeft;
    } kinds[] {
        { Routing::Mono, false },   { Routing::MonoToDualMono, true }, { Routing::MonoToStereo, true },
        { Routing::Stereo, false }, { Routing::StereoVariant, false },
    };
    const auto total = static_cast<int> (left.size());

    for (const bool forced : { false, true })
        for (const bool portable : { true, false })
            for (const bool inPlace : { false, true })
                for (const auto& [kind, rightFromLeft] : kinds)
                {
                    platform::setPortableKernelsOnly (portable);
                    FloatPlusOne processor;
                    processor.setMaximumBlockSize (512);
                    forced ? processor.setForcedProcessingState (ProcessingState::Bypassed)
                           : processor.setProcessingState (ProcessingState::Bypassed);

                    // In place, the outputs begin as copies of the input, so left and right stay
                    // intact for the expected values. Otherwise 5.0 marks samples that were not
                    // written.
                    auto outLeft = inPlace ? left : std::vector<double> (left.size(), 5.0);
                    auto outRight = inPlace ? right : std::vector<double> (right.size(), 5.0);
                    const double* inLeft = inPlace ? outLeft.data() : left.data();
                    const double* inRight = inPlace ? outRight.data() : right.data();

                    // Ragged blocks: empty, single, odd, and longer than the prepared size.
                    for (int start = 0, turn = 0; start < total; ++turn)
                    {
                        // The turn advances even when start does not, or the empty block would
                        // repeat for ever. The 3005 samples take one full round of 1841, then 0,
                        // 1, 333 and a last 830, cut down from 1500.
                        const int lengths[] { 0, 1, 333, 1500, 7 };
                        const int n = std::min (lengths[turn % 5], total - start);
                        const auto s = static_cast<std::size_t> (start);

                        switch (kind)
                        {
                            case Routing::Mono: processor.processMono (inLeft + s, outLeft.data() + s, n); break;
                            case Routing::MonoToDualMono:
                                processor.processMonoToDualMono (inLeft + s, outLeft.data() + s, outRight.data() + s,
                                                                 n);
                                break;
                            case Routing::MonoToStereo:
                                processor.processMonoToStereo (inLeft + s, outLeft.data() + s, outRight.data() + s, n);
                                break;
                            case Routing::Stereo:
                                processor.processStereo (inLeft + s, inRight + s, outLeft.data() + s,
                                                         outRight.data() + s, n);
                                break;
                            case Routing::StereoVariant:
                                processor.processStereoVariant (inLeft + s, inRight + s, outLeft.data() + s,
                                                                outRight.data() + s, n);
                                break;
                        }

                        start += n;
                    }

                    // Mono must leave the right output alone, so it still holds its own input in
                    // place, or 5.0 otherwise.
                    const auto unchangedRight = inPlace ? right : std::vector<double> (right.size(), 5.0);
                    const auto expectedRight =
                        kind == Routing::Mono ? unchangedRight : rounded (rightFromLeft ? left : right);
                    const auto context = testing::Message() << forced << portable << inPlace << static_cast<int> (kind);
                    EXPECT_EQ (bits (outLeft), bits (rounded (left))) << context;
                    EXPECT_EQ (bits (outRight), bits (expectedRight)) << context;
                }

    // A failed EXPECT does not leave the test, so the switch is reset even then.
    platform::setPortableKernelsOnly (false);
}

// A tail of 50 ms at the new rate of 2000 is 100 samples, so two blocks of 64 use it up and the
// third is dry. Counted at the old rate it would be 50 samples, and the second block would already
// be dry.
TEST (AudioProcessor, ATailLastsItsTimeAtANewRateAndEndsBypassed)
{
    GainPlusOne processor;
    processor.setTailTime (50.0f);
    processor.setSampleRate (2 * sampleRate);
    processor.setProcessingState (ProcessingState::BypassedWithTail);

    EXPECT_EQ (playThrees (processor, 64), constant (4.0, 64));
    // The tail runs out within this block, at sample 100, yet the block keeps it to the end: a
    // tail finishes on a block boundary.
    EXPECT_EQ (playThrees (processor, 64), constant (4.0, 64));
    EXPECT_EQ (playThrees (processor, 64), constant (3.0, 64));
    EXPECT_EQ (processor.getProcessingState(), ProcessingState::Bypassed);
}

TEST (StereoWrapper, FeedsItsPairAsTheRoutingSaysEvenInPlace)
{
    // The inputs are 1 and 10, the gains 2 and 4. Left gives 1 * 2 + 1 = 3. Right stays 10 for
    // Mono, repeats the left output for MonoToDualMono, gives 1 * 4 + 1 = 5 when fed the left
    // input, and 10 * 4 + 1 = 41 from its own. A routing outside the known ones gives silence on
    // both.
    const struct
    {
        Routing routing;
        float left, right;
    } cases[] {
        { Routing::Mono, 3, 10 },   { Routing::MonoToDualMono, 3, 3 }, { Routing::MonoToStereo, 3, 5 },
        { Routing::Stereo, 3, 41 }, { Routing::StereoVariant, 3, 41 }, { static_cast<Routing> (7), 0, 0 },
    };

    for (const auto& expected : cases)
    {
        Pair pair;
        // Set on the right processor itself, since the pair would change both gains.
        pair.getRightProcessor().setParameterValue (0, 1.0f);
        pair.setRouting (expected.routing);

        float left = 1, right = 10;
        float* channels[] { &left, &right };
        // In place, MonoToStereo must not let the left output reach the right processor: that
        // would give 3 * 4 + 1 = 13 instead of 5.
        pair.process<float> (channels, channels, 2, 2, 1);

        EXPECT_EQ (left, expected.left);
        EXPECT_EQ (right, expected.right);
    }
}

TEST (StereoWrapper, AdoptsTheLeftStateAndRepeatsChangesOnBoth)
{
    auto left = std::make_unique<GainPlusOne>();
    // Set before the pair takes ownership, so the right processor can only get this state from the
    // wrapper's constructor.
    left->setProcessingState (ProcessingState::Bypassed);
    Pair pair (std::move (left));
    const auto& right = pair.getRightProcessor();
    EXPECT_EQ (right.getProcessingState(), ProcessingState::Bypassed);

    pair.setProcessingState (ProcessingState::Active);
    pair.setParameterValue (0, 0.7f);
    pair.setMetadataValue ("Model", "Valve");
    pair.setTempo (90.0f);
    pair.setMaximumBlockSize (1000);

    // A bypassed processor reports 0, so 5 also shows that the change to Active took effect.
    EXPECT_EQ (pair.getCurrentLatency(), 5.0f);
    EXPECT_EQ (right.getParameterValue (0), 0.7f);
    EXPECT_EQ (right.getMetadataValue ("Model"), "Valve");
    EXPECT_EQ (right.getTempo(), 90.0f);
    EXPECT_EQ (right.getMaximumBlockSize(), 1000);
}

TEST (StereoWrapper, AutomationAndProcessingStayOffTheHeap)
{
    Pair pair;
    // Allocated before the count begins, so that only the pair's own work is measured.
    std::vector<float> left (2000), right (2000);

    const auto automateAndPlay = [&]
    {
        pair.setParameterValue (0, 0.25f);
        // The pair was given no block size, and these floats must become doubles for its
        // processors, so the conversion has to make do with memory it already has.
        pair.processMonoToStereo (left.data(), left.data(), right.data(), 2000);
        pair.setProcessingState (ProcessingState::BypassedWithTail);
        pair.processStereo (left.data(), right.data(), left.data(), right.data(), 2000);
    };

    EXPECT_EQ (support::countHeapOperations (automateAndPlay), 0);
}

TEST (SampleConversion, GivesWhatACastGivesInEitherKernel)
{
    // 1e-40 becomes a denormal float, -1e-310 underflows to -0.0, and 1e300 and 3.5e38 become
    // infinity.
    std::vector<double> wide { 1.0 / 3, -0.1, 1e-40, -1e-310, 1e300, -1e300, 0.0, -0.0, std::nan (""), 3.5e38 };

    // 37 is odd, so a kernel that takes two, four or eight samples at a time has some left over to
    // finish.
    while (wide.size() < 37)
        wide.push_back (wide.size() * 0.7071);

    std::vector<float> narrowed (wide.size()), cast (wide.size());
    std::vector<double> widened (wide.size());
    std::ranges::transform (wide, cast.begin(), [] (double x) { return static_cast<float> (x); });

    for (const bool portable : { true, false })
    {
        platform::setPortableKernelsOnly (portable);
        convertSamples (wide.data(), narrowed.data(), static_cast<int> (wide.size()));
        // Widening starts from cast, not from narrowed, so an error in one direction does not
        // spill into the other.
        convertSamples (cast.data(), widened.data(), static_cast<int> (cast.size()));

        EXPECT_EQ (std::memcmp (narrowed.data(), cast.data(), cast.size() * sizeof (float)), 0) << portable;

        for (size_t i = 0; i < cast.size(); ++i)
            EXPECT_EQ (std::bit_cast<std::uint64_t> (widened[i]),
                       std::bit_cast<std::uint64_t> (static_cast<double> (cast[i])))
                << portable;
    }

    platform::setPortableKernelsOnly (false);
}
