/*
 * Drives a crossfader over two delay mixers: a changed delay starts a fade from the mixer that
 * plays to the other one at the new delay, and the tests check the fade's samples, its length in
 * blocks and its heap use.
 */
#include "halden/dsp/InPieces.h"
#include "halden/dsp/delay/DelayMixer.h"
#include "halden/dsp/delay/ProcessorCrossfader.h"
#include "support/AllocationCounter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace
{
using Mixer = Halden::DelayMixer<float>;

struct Crossfader : testing::Test
{
    Crossfader()
    {
        fader.addParameterSlot (Mixer::Parameter::delayMs);
        fader.setSampleRate (48000);
        fader.setMaximumBlockSize (64);
    }

    static std::unique_ptr<Mixer> makeMixer()
    {
        auto mixer = std::make_unique<Mixer> (1000, 44100.0f);
        mixer->setParameter (Mixer::Parameter::delaySamples, 0);
        return mixer;
    }

    // The fade lasts 10 ms, which is 480 samples at the 48 kHz set in the constructor.
    Halden::ProcessorCrossfader<Mixer, float> fader { makeMixer(), makeMixer(), 10 };
};
} // namespace

TEST_F (Crossfader, FadesLinearlyBetweenTwoDelaysOfTheDryInput)
{
    const auto signal = support::makeNoise<float> (1000);
    fader.setParameter (Mixer::Parameter::delayMs, 1);
    const auto output = processInPieces (fader, signal, { 64, 7 });

    for (size_t i = 0; i < signal.size(); ++i)
    {
        // The old delay is 0 and the new one 1 ms, or 48 samples; at i = 240 the output is half
        // signal[240] and half signal[192].
        const double share = std::min (1.0, (double) i / 480);
        ASSERT_NEAR (output[i], (1 - share) * signal[i] + (i < 48 ? 0 : share * signal[i - 48]), 1e-6) << i;
    }
}

TEST_F (Crossfader, OnlyARealChangeStartsAFadeAndNoneGrowsTheRing)
{
    std::vector<float> block (64);

    const auto countFadingBlocks = [&] (float milliseconds)
    {
        fader.setParameter (Mixer::Parameter::delayMs, milliseconds);
        int blocks = 0;

        for (fader.process (block.data(), block.data(), 64); fader.isFading(); ++blocks)
            fader.process (block.data(), block.data(), 64);

        return blocks;
    };

    // A fade of 480 samples needs eight blocks of 64, and the lambda leaves the first uncounted,
    // hence 7. The same value again starts no fade.
    EXPECT_EQ (countFadingBlocks (1.004f), 7);
    EXPECT_EQ (countFadingBlocks (1.004f), 0);
    EXPECT_EQ (support::countHeapOperations ([&] { countFadingBlocks (5000); }), 0);
}
