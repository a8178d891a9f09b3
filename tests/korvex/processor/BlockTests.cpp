#include "support/PlayingProcessor.h"

#include <gtest/gtest.h>

using namespace support;

namespace
{
constexpr size_t length = 8192;

std::vector<float> delayed (std::vector<float> signal, int numSamples)
{
    signal.insert (signal.begin(), (size_t) numSamples, 0.0f);
    return signal;
}

struct FixedTempo final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setBpm (bpm);
        return position;
    }

    double bpm = 120;
};
} // namespace

TEST (Latency, IsReportedAsMeasuredAndAlignsTheDryAndTheBypassedSignal)
{
    EXPECT_EQ (KorvexProfilerAudioProcessor().getLatencySamples(), 758);

    for (const auto& [rate, latency] : { std::pair (44100, 719), std::pair (48000, 758), std::pair (96000, 1389) })
    {
        PlayingProcessor plugin (rate);
        ASSERT_EQ (plugin.processor.getLatencySamples(), latency);

        const auto noise = makeStereoNoise (length);
        plugin.set (ParameterIndex::mixLevel, 0);
        EXPECT_EQ (getLargestDifference (plugin.play (noise).right, delayed (noise.right, latency)), 0);

        plugin.isBypassed = true;
        auto continued = noise.right; // the bypass takes up the signal where the effect has left it
        std::ranges::rotate (continued, continued.end() - latency);
        EXPECT_EQ (getLargestDifference (plugin.play (noise).right, continued), 0);

        plugin.isBypassed = false;
        plugin.set (ParameterIndex::mixLevel, 1);
        plugin.setChain ({ ModuleId::eq1, ModuleId::limiter });
        plugin.processor.resetProcessing();
        const auto impulse = makeImpulse<float> (length, 0, 0.1);
        EXPECT_NEAR ((double) findPeakIndex (plugin.play ({ impulse, impulse }).left), latency, 1);
    }
}

TEST (Block, ADelayAndAReverbThatJoinAPlayingChainSoundAsIfTheyHadBeenPrepared)
{
    const auto setUp = [] (PlayingProcessor& plugin)
    {
        plugin.setChain ({ ModuleId::delay, ModuleId::reverb });
        plugin.set (ParameterIndex::delayBpmSync, 1);
        plugin.set (ParameterIndex::delayTempo, 0.8f); // a whole note, longer than the rings that a delay starts with
    };

    PlayingProcessor joined (44100), prepared;
    joined.setChain ({});
    joined.play ({ std::vector (length, 0.0f), std::vector (length, 0.0f) });
    setUp (joined);
    setUp (prepared);
    prepared.prepare (44100, 512);

    const auto impulse = makeImpulse<float> (3 * 44100, 0, 0.5);
    const auto expected = prepared.play ({ impulse, impulse }).left;

    EXPECT_GT (findPeakIndex (std::vector (expected.begin() + 44100, expected.end())), 44100u);
    EXPECT_LT (getLargestDifference (joined.play ({ impulse, impulse }).left, expected), 1e-5);
}

TEST (Block, GainsAreTwiceTheirValueAndThePhaseInverts)
{
    PlayingProcessor plugin;
    plugin.set (ParameterIndex::mixLevel, 0);
    plugin.set (ParameterIndex::inputLevel, 1);
    plugin.set (ParameterIndex::outputLevel, 0.125f);
    plugin.set (ParameterIndex::phaseInvert, 0.5f);

    EXPECT_EQ (plugin.play ({ std::vector (length, 0.25f), std::vector (length, 0.5f) }).left.back(), -0.125f);
    EXPECT_EQ (plugin.processor.meters.inputRight.getPeak(), 1.0f);
    EXPECT_EQ (plugin.processor.meters.outputRight.getPeak(), 0.25f);
}

TEST (Block, RoutingDecidesWhatTheRightSideCarries)
{
    const struct
    {
        const char* routing;
        int numInputs;
        bool hearsTheRightInput;
    } cases[] { { "Stereo", 2, true },
                { "Mono/Stereo", 2, false },
                { "Mono", 2, false },
                { "stereo", 2, false },
                { "Stereo", 1, false } };

    for (const auto& [routing, numInputs, hearsTheRightInput] : cases)
    {
        PlayingProcessor plugin;
        plugin.processor.setPlayConfigDetails (numInputs, 2, 48000, 512);
        plugin.processor.setProgramMetadata (ProgramKeys::routing, routing);
        plugin.setChain ({});

        const auto output = plugin.play ({ makeSine<float> (1000, 48000, length, 0.5), std::vector<float> (length) });
        EXPECT_NEAR (getSettledAmplitude (output.right, 1000), hearsTheRightInput ? 0 : 0.5, 0.005) << routing;
    }
}

TEST (Block, DoesNotDependOnItsLength)
{
    const auto render = [] (const std::vector<size_t>& blockLengths)
    {
        PlayingProcessor plugin;
        plugin.setFullChain();
        plugin.set (ParameterIndex::gateThreshold, 0.2f);
        plugin.set (ParameterIndex::compressorThreshold, 0.5f);
        plugin.set (ParameterIndex::delayTime, 0.02f);
        return plugin.play (makeStereoNoise (2 * length), blockLengths);
    };

    const auto regular = render ({ 512 }), ragged = render ({ 1, 0, 37, 2000, 511, 64 });
    EXPECT_GT (getRms (regular.left), 0.005);
    EXPECT_LT (getLargestDifference (regular.left, ragged.left), 1e-4);
    EXPECT_LT (getLargestDifference (regular.right, ragged.right), 1e-4);
}

TEST (Block, SurvivesInputThatIsNotFiniteOrAbsurdlyLoud)
{
    PlayingProcessor plugin;
    plugin.setFullChain();
    plugin.set (ParameterIndex::gateThreshold, 0);

    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f })
    {
        auto noise = makeStereoNoise (length);
        noise.left[100] = noise.right[700] = bad;
        const auto output = plugin.play (noise);
        EXPECT_TRUE (isFinite (output.left) && isFinite (output.right)) << bad;

        EXPECT_GT (getRms (plugin.playSine (1000, 0.25, 1).left), 0.001) << bad;
        EXPECT_TRUE (std::isfinite (plugin.processor.meters.inputLeft.getRms()));
    }
}

TEST (Block, ASyncedDelayFollowsTheHostsTempo)
{
    const auto measureEcho = [] (double bpm)
    {
        FixedTempo playHead;
        playHead.bpm = bpm;

        PlayingProcessor plugin;
        plugin.processor.setPlayHead (&playHead);
        plugin.setChain ({ ModuleId::delay });
        plugin.set (ParameterIndex::delayBpmSync, 1);
        plugin.set (ParameterIndex::delayMix, 1);
        plugin.playSine (0, 0, 1);

        const auto impulse = makeImpulse<float> (60000);
        return (double) findPeakIndex (plugin.play ({ impulse, impulse }).left) / 48000;
    };

    const auto atDefaultTempo = measureEcho (120);
    EXPECT_NEAR (measureEcho (60) - atDefaultTempo, 0.5, 0.001);
    EXPECT_EQ (measureEcho (0), atDefaultTempo);
}

TEST (ChainEditing, ChangesTheSoundAndIsUndoneInOneStep)
{
    using Chain = std::vector<ModuleId>;
    const Chain start { ModuleId::eq1, ModuleId::clipper, ModuleId::limiter };

    PlayingProcessor plugin;
    auto& processor = plugin.processor;
    plugin.setChain (start);
    plugin.set (ParameterIndex::clipperCeiling, 0.5f);
    plugin.set (ParameterIndex::preEqBand2Gain, 1);

    const auto measure = [&] { return getSettledAmplitude (plugin.playSine (1000, 0.1, 0.3).left, 1000); };
    const auto boostedThenClipped = measure();

    processor.swapModulePositions (ModuleId::eq1, ModuleId::clipper);
    EXPECT_GT (measure(), 1.5 * boostedThenClipped);
    processor.undoRedoHandler.undo();
    EXPECT_NEAR (measure(), boostedThenClipped, 1e-4);

    processor.insertModule (ModuleId::gate, 2);
    EXPECT_EQ (plugin.getChain(), (Chain { ModuleId::eq1, ModuleId::gate, ModuleId::clipper, ModuleId::limiter }));
    EXPECT_EQ (plugin.get (ParameterIndex::gateStatus), 1);
    processor.undoRedoHandler.undo();
    EXPECT_EQ (plugin.getChain(), start);
    EXPECT_EQ (plugin.get (ParameterIndex::gateStatus), 0);

    processor.removeModule (ModuleId::eq1);
    EXPECT_EQ (processor.getHighestModulePosition(), 2);
    processor.undoRedoHandler.undo();
    EXPECT_EQ (plugin.getChain(), start);

    processor.insertModule (ModuleId::eq1, 3);
    processor.insertModule (ModuleId::lofi, 9);
    processor.normaliseModulePositions();
    EXPECT_EQ (processor.getModulePosition (ModuleId::eq1), 1);
    EXPECT_EQ (processor.getModulePosition (ModuleId::lofi), 4);
}

TEST (HostParameters, EveryStepSoundsAsItsTextShows)
{
    PlayingProcessor plugin, atTheStep;

    for (auto* twin : { &plugin, &atTheStep })
    {
        twin->setChain ({ ModuleId::eq1, ModuleId::eq2, ModuleId::eq3 });

        for (const int status : { ParameterIndex::preEqHighPassStatus, ParameterIndex::preEqLowPassStatus,
                                  ParameterIndex::masterEqHighPassStatus, ParameterIndex::masterEqLowPassStatus,
                                  ParameterIndex::eq3HighPassStatus, ParameterIndex::eq3LowPassStatus })
            twin->set (status, 1);

        for (const int frequency : { ParameterIndex::preEqLowPassFrequency, ParameterIndex::masterEqLowPassFrequency,
                                     ParameterIndex::eq3LowPassFrequency })
            twin->set (frequency, 0.4f);
    }

    const auto noise = makeStereoNoise (1024); // longer than the latency
    int numStepped = 0;

    for (auto* parameter : plugin.processor.getParameters())
    {
        if (! parameter->isDiscrete())
            continue;

        ++numStepped;
        const auto texts = parameter->getAllValueStrings();
        const int index = parameter->getParameterIndex(), lastStep = texts.size() - 1;
        const float original = parameter->getValue();
        std::vector<float> values;

        for (int i = 0; i <= 32; ++i)
            values.push_back ((float) i / 32);

        for (int step = 0; step < lastStep; ++step)
            for (const float nudge : { -1e-6f, 0.0f, 1e-6f })
                values.push_back ((step + 0.5f) / (float) lastStep + nudge);

        // A switch is on from its middle.
        if (lastStep == 1)
        {
            EXPECT_EQ (parameter->getText (0.5f, 0), texts[1]) << parameter->getName (64);
        }

        for (const float value : values)
        {
            const float shownStep = (float) texts.indexOf (parameter->getText (value, 0)) / (float) lastStep;
            plugin.set (index, value);
            atTheStep.set (index, shownStep);
            ASSERT_EQ (plugin.play (noise).left, atTheStep.play (noise).left)
                << parameter->getName (64) << " at " << value;
        }

        plugin.set (index, original);
        atTheStep.set (index, original);
    }

    EXPECT_EQ (numStepped, 66); // sixty switches and six slopes
}
