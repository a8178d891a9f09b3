/*
 * Holds every row of the module table to the same behaviour: finite output at the ends of its
 * parameters, equal sound however the audio is cut up or buffered, an unaltered signal when off,
 * recovery through reset and no heap use while processing. The fixture prepares a module from the
 * current row, makeBursts supplies the input and play runs it through in blocks. Outputs come back
 * as Stereo copies, so two runs can be compared by their largest sample difference.
 */
#include "support/AllocationCounter.h"
#include "support/ModuleTable.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace support
{
// googletest finds this by argument-dependent lookup, so it has to live in the namespace of
// ModuleRow. The row's name also ends up in the test names, so it must be unique and made of
// characters a test name may hold.
void PrintTo (const ModuleRow& row, std::ostream* stream)
{
    *stream << row.name;
}
} // namespace support

namespace
{
using namespace support;

constexpr float usualRate = 96000.0f;
constexpr int maximumBlock = 600;

struct Stereo
{
    bool isFinite() const { return support::isFinite (left) && support::isFinite (right); }

    double getDistanceTo (const Stereo& other) const
    {
        return std::max (getLargestDifference (left, other.left), getLargestDifference (right, other.right));
    }

    std::vector<double> left, right;
};

/** Noise in bursts, so that the dynamics modules open and close. */
Stereo makeBursts (size_t length, double amplitude = 0.9)
{
    Stereo signal { makeNoise (length, amplitude, 1), makeNoise (length, amplitude, 2) };

    // The second half of every 1000 samples drops by 40 dB and becomes identical in both channels,
    // while the first half keeps two separate noises.
    for (size_t i = 0; i < length; ++i)
        if (i % 1000 >= 500)
            signal.left[i] = signal.right[i] = 0.01 * signal.left[i];

    return signal;
}

/** Processes in place, in blocks whose lengths go round the list. */
Stereo play (const Module& module, Stereo signal, const std::vector<size_t>& blockLengths = { maximumBlock })
{
    // A length of 0 makes an empty call and moves on to the next list entry, so the list needs at
    // least one length above 0 or the loop would not end.
    for (size_t start = 0, block = 0; start < signal.left.size(); ++block)
    {
        const auto length = std::min (blockLengths[block % blockLengths.size()], signal.left.size() - start);
        double *left = &signal.left[start], *right = &signal.right[start];
        module.processor->processStereo (left, right, left, right, (int) length);
        start += length;
    }

    return signal;
}

class EveryModule : public testing::TestWithParam<ModuleRow>
{
protected:
    Module prepare (float sampleRate = usualRate) const { return GetParam().prepare (sampleRate, maximumBlock); }
};

TEST_P (EveryModule, StaysFiniteAtTheEndsOfEveryParameter)
{
    const auto input = makeBursts (1500);

    for (const float rate : { 22050.0f, 44100.0f, 96000.0f, 192000.0f })
    {
        const auto module = prepare (rate);

        // Each parameter stays at its end while the later ones move, so the extremes also meet each other.
        for (const float end : { 1.0f, 0.0f })
        {
            // Index 0 is left out because it is the on/off switch. In the second round the
            // parameters below the current index still stand at 1 while those above it are already
            // at 0.
            for (int index = module.controls->getNumParameters() - 1; index > 0; --index)
            {
                module.controls->setParameterValue (index, end);
                ASSERT_TRUE (play (module, input).isFinite())
                    << module.controls->getParameter (index).getName() << " at " << end << ", " << rate << " Hz";
            }
        }

        EXPECT_TRUE (play (module, makeBursts (1500, 0)).isFinite());
    }
}

TEST_P (EveryModule, SoundsTheSameForAnySplitIntoBlocks)
{
    const auto input = makeBursts (12000);
    const auto whole = play (prepare(), input);

    // Without this check a module that merely passed its input on would satisfy the comparison
    // below.
    EXPECT_GT (whole.getDistanceTo (input), 0.001);
    // The list covers an empty block and one of 2500 samples, far beyond the 600 the module was
    // prepared for.
    EXPECT_LE (whole.getDistanceTo (play (prepare(), input, { 1, 0, 7, 64, 333, 2500 })), GetParam().splitTolerance);
}

TEST_P (EveryModule, SoundsTheSameInPlaceAndBetweenBuffers)
{
    const auto input = makeBursts (6000);
    auto output = makeBursts (6000, 0);
    prepare().processor->processStereo (input.left.data(), input.right.data(), output.left.data(), output.right.data(),
                                        6000);

    EXPECT_LE (output.getDistanceTo (play (prepare(), input)), GetParam().splitTolerance);
}

TEST_P (EveryModule, PassesItsInputWhileSwitchedOff)
{
    const auto module = prepare();

    // A value just under one half must already count as off. A module without parameters is
    // bypassed through its state instead.
    if (module.controls->getNumParameters() > 0)
        module.controls->setParameterValue (0, 0.4999f);
    else
        module.processor->setProcessingState (Halden::ProcessingState::Bypassed);

    auto expected = makeBursts (2000);
    const auto output = play (module, expected);

    // The input is delayed only after it was played. The inserted zeros make expected longer than
    // output, so the comparison has to cope with unequal lengths.
    if (GetParam().keepsLatencyWhileBypassed)
        for (auto* channel : { &expected.left, &expected.right })
            channel->insert (channel->begin(), (size_t) module.processor->getCurrentLatency(), 0.0);

    EXPECT_LT (output.getDistanceTo (expected), 1e-7);
}

TEST_P (EveryModule, RecoversFromANonFiniteSampleWhenReset)
{
    const auto input = makeBursts (30000);
    const auto settledLevel = [&] (const Module& module)
    {
        const auto output = play (module, input);
        EXPECT_TRUE (output.isFinite());
        // The last 5000 samples span five whole burst periods, so the level does not depend on
        // where a burst begins.
        return toDecibels (getRms (std::span (output.left).last (5000)));
    };

    const double healthyDb = settledLevel (prepare());

    for (const double poison : { std::nan (""), std::numeric_limits<double>::infinity() })
    {
        const auto module = prepare();
        auto poisoned = makeBursts (3000);
        poisoned.left[100] = poisoned.right[100] = poison;
        // The 2900 samples after the bad one give it time to spread into filters and detectors
        // before the reset.
        play (module, poisoned);
        module.processor->reset();

        EXPECT_NEAR (settledLevel (module), healthyDb, 0.5) << poison;
    }
}

TEST_P (EveryModule, NeverAllocatesOnTheAudioThread)
{
    const auto module = prepare();
    auto signal = makeBursts (1000);
    double *left = signal.left.data(), *right = signal.right.data();

    const auto automateAndProcess = [&]
    {
        // Starting one past the last index plays a round with the default values first. The last
        // round sets index 0 to 0, so the switched-off path is counted too.
        for (int index = module.controls->getNumParameters(); index >= 0; --index)
        {
            if (index < module.controls->getNumParameters())
                module.controls->setParameterValue (index, index == 0 ? 0.0f : 0.9f);

            module.processor->processStereo (left, right, left, right, 1000);
            module.processor->processMono (left, left, 100);
            module.processor->processMonoToStereo (left, left, right, 100);
        }

        module.processor->reset();
    };

    EXPECT_EQ (countHeapOperations (automateAndProcess), 0);
}

INSTANTIATE_TEST_SUITE_P (Modules, EveryModule, testing::ValuesIn (getModuleTable()),
                          testing::PrintToStringParamName());
} // namespace
