/*
 * Plays noise, sines and impulses through complete plugin instances and compares what comes out
 * with computed samples, with a reference formula, or with a second instance that reached the same
 * settings by another route. Settings are host parameter values from 0 to 1, and the module chain
 * is set apart from them. An instance keeps its delay lines and filter states from one play call
 * to the next. Checks therefore either count on that past, reset the processing, or build a new
 * instance. The reported latency sits in front of everything heard, so expected signals are
 * shifted by it, or it cancels in a difference.
 */
#include "support/PlayingProcessor.h"

#include <gtest/gtest.h>

#include <set>

using namespace support;

namespace
{
// Far longer than the largest latency tested, 1389 samples, so most of a render is left to
// compare.
constexpr size_t length = 8192;

// Puts silence in front without trimming the end, so the result is numSamples longer than the
// input. The count must not be negative, as the cast would turn it into a huge size.
std::vector<float> delayed (std::vector<float> signal, int numSamples)
{
    signal.insert (signal.begin(), (size_t) numSamples, 0.0f);
    return signal;
}

// Fills in the tempo alone; the other optional fields of the position stay unset.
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
    // An instance that has not been prepared already reports the latency of 48 kHz.
    EXPECT_EQ (KorvexProfilerAudioProcessor().getLatencySamples(), 758);

    // The latency is neither a fixed count nor a fixed time: twice the 758 samples at 48 kHz would
    // be 1516, but 96 kHz has 1389. Each rate therefore needs its own number.
    for (const auto& [rate, latency] : { std::pair (44100, 719), std::pair (48000, 758), std::pair (96000, 1389) })
    {
        PlayingProcessor plugin (rate);
        // Stops the test on a mismatch, because the shifts below are built from this number.
        ASSERT_EQ (plugin.processor.getLatencySamples(), latency);

        const auto noise = makeStereoNoise (length);
        // With nothing of the effect mixed in, the output must be the input moved by whole
        // samples, so the difference is exactly 0 and needs no tolerance.
        plugin.set (ParameterIndex::mixLevel, 0);
        EXPECT_EQ (getLargestDifference (plugin.play (noise).right, delayed (noise.right, latency)), 0);

        plugin.isBypassed = true;
        auto continued = noise.right; // the bypass takes up the signal where the effect has left it
        // The last samples of the first pass are still in the delay when the same noise starts
        // again. At a latency of 758, samples 7434 to 8191 come out first, then 0 to 7433.
        std::ranges::rotate (continued, continued.end() - latency);
        EXPECT_EQ (getLargestDifference (plugin.play (noise).right, continued), 0);

        plugin.isBypassed = false;
        plugin.set (ParameterIndex::mixLevel, 1);
        plugin.setChain ({ ModuleId::eq1, ModuleId::limiter });
        // Clears the noise still held from the earlier passes, which could otherwise peak above
        // the quiet impulse.
        plugin.processor.resetProcessing();
        const auto impulse = makeImpulse<float> (length, 0, 0.1);
        // The impulse is at sample 0, so the index of the peak is itself the latency of the
        // processed path. One sample of leeway is left for the modules' effect on the peak's
        // shape.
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

    // The first instance is already running with an empty chain when the modules arrive; the
    // second gets its modules and settings before it is prepared, and so serves as the reference.
    PlayingProcessor joined (44100), prepared;
    joined.setChain ({});
    joined.play ({ std::vector (length, 0.0f), std::vector (length, 0.0f) });
    setUp (joined);
    setUp (prepared);
    prepared.prepare (44100, 512);

    const auto impulse = makeImpulse<float> (3 * 44100, 0, 0.5);
    const auto expected = prepared.play ({ impulse, impulse }).left;

    // Makes sure that the long echo is really there. A whole note at 120 bpm is 4 * 0.5 = 2 s, or
    // 88200 samples; the search skips the first 44100, so the peak must lie more than 44100
    // further on.
    EXPECT_GT (findPeakIndex (std::vector (expected.begin() + 44100, expected.end())), 44100u);
    EXPECT_LT (getLargestDifference (joined.play ({ impulse, impulse }).left, expected), 1e-5);
}

// Left goes 0.25 * 2 = 0.5, then * 0.25 = 0.125, and comes out negated. Right goes 0.5 * 2 = 1,
// which the input meter shows, so it reads after the input gain; then * 0.25 = 0.25 at the output
// meter. The last sample is taken because the first ones are still the silence of the latency.
TEST (Block, GainsAreTwiceTheirValueAndThePhaseInverts)
{
    PlayingProcessor plugin;
    plugin.set (ParameterIndex::mixLevel, 0);
    plugin.set (ParameterIndex::inputLevel, 1);
    plugin.set (ParameterIndex::outputLevel, 0.125f);
    // Halfway already counts as on for a switch.
    plugin.set (ParameterIndex::phaseInvert, 0.5f);

    EXPECT_EQ (plugin.play ({ std::vector (length, 0.25f), std::vector (length, 0.5f) }).left.back(), -0.125f);
    EXPECT_EQ (plugin.processor.meters.inputRight.getPeak(), 1.0f);
    EXPECT_EQ (plugin.processor.meters.outputRight.getPeak(), 0.25f);
}

TEST (Block, RoutingDecidesWhatTheRightSideCarries)
{
    // Only the exact name "Stereo" together with two inputs lets the right input through. The
    // lower-case spelling shows that case matters, and the last row that one input overrides the
    // name.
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

        // The sine is on the left and silence on the right. A right output of 0 means that it
        // carries its own input, and 0.5 that it carries the left one; the empty chain leaves the
        // level alone.
        const auto output = plugin.play ({ makeSine<float> (1000, 48000, length, 0.5), std::vector<float> (length) });
        EXPECT_NEAR (getSettledAmplitude (output.right, 1000), hearsTheRightInput ? 0 : 0.5, 0.005) << routing;
    }
}

TEST (Block, DoesNotDependOnItsLength)
{
    // Each call starts a new instance on the same noise, so the block lengths are the one thing
    // that differs.
    const auto render = [] (const std::vector<size_t>& blockLengths)
    {
        PlayingProcessor plugin;
        plugin.setFullChain();
        plugin.set (ParameterIndex::gateThreshold, 0.2f);
        plugin.set (ParameterIndex::compressorThreshold, 0.5f);
        plugin.set (ParameterIndex::delayTime, 0.02f);
        return plugin.play (makeStereoNoise (2 * length), blockLengths);
    };

    // The ragged lengths include an empty block, a single sample and one block much longer than
    // the regular 512.
    const auto regular = render ({ 512 }), ragged = render ({ 1, 0, 37, 2000, 511, 64 });
    // Two silent renders would agree as well, so the sound has to be there first.
    EXPECT_GT (getRms (regular.left), 0.005);
    EXPECT_LT (getLargestDifference (regular.left, ragged.left), 1e-4);
    EXPECT_LT (getLargestDifference (regular.right, ragged.right), 1e-4);
}

TEST (Block, SurvivesInputThatIsNotFiniteOrAbsurdlyLoud)
{
    PlayingProcessor plugin;
    plugin.setFullChain();
    plugin.set (ParameterIndex::gateThreshold, 0);

    // The last value is finite, but doubling or squaring it overflows a float. One instance takes
    // all three in turn, so each also meets whatever the one before left behind.
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3e38f })
    {
        auto noise = makeStereoNoise (length);
        noise.left[100] = noise.right[700] = bad;
        const auto output = plugin.play (noise);
        EXPECT_TRUE (isFinite (output.left) && isFinite (output.right)) << bad;

        // Finite output could still be silence. A clean sine afterwards must be heard, which shows
        // that no filter or envelope stayed stuck on the bad sample.
        EXPECT_GT (getRms (plugin.playSine (1000, 0.25, 1).left), 0.001) << bad;
        EXPECT_TRUE (std::isfinite (plugin.processor.meters.inputLeft.getRms()));
    }
}

TEST (Block, ASyncedDelayFollowsTheHostsTempo)
{
    const auto measureEcho = [] (double bpm)
    {
        // Declared before the plugin, so that it is destroyed after it: the processor holds its
        // address.
        FixedTempo playHead;
        playHead.bpm = bpm;

        PlayingProcessor plugin;
        plugin.processor.setPlayHead (&playHead);
        plugin.setChain ({ ModuleId::delay });
        plugin.set (ParameterIndex::delayBpmSync, 1);
        plugin.set (ParameterIndex::delayMix, 1);
        plugin.playSine (0, 0, 1);

        // At 60 bpm a beat is 48000 samples, so 60000 leave room for the echo and the latency.
        const auto impulse = makeImpulse<float> (60000);
        return (double) findPeakIndex (plugin.play ({ impulse, impulse }).left) / 48000;
    };

    const auto atDefaultTempo = measureEcho (120);
    // The latency is in both measurements and cancels. One beat lasts 1 s at 60 bpm and 0.5 s at
    // 120, hence the difference of 0.5 s.
    EXPECT_NEAR (measureEcho (60) - atDefaultTempo, 0.5, 0.001);
    // A tempo of 0 cannot give a beat length and falls back to 120 bpm, to the very sample.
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

    // With the clipper last, its ceiling limits the boosted sine. After the swap the quiet sine is
    // clipped little or not at all and then boosted freely, so the level shows which order is
    // really playing.
    processor.swapModulePositions (ModuleId::eq1, ModuleId::clipper);
    EXPECT_GT (measure(), 1.5 * boostedThenClipped);
    processor.undoRedoHandler.undo();
    EXPECT_NEAR (measure(), boostedThenClipped, 1e-4);

    // Positions count from 1, so the gate lands second and the later modules move up. Inserting
    // also switches the module on, and a single undo must take back both.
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

    // Inserting a module that is already in the chain leaves it where it was, at 1. A position
    // past the end, here 9, closes up to 4 once the positions are normalised.
    processor.insertModule (ModuleId::eq1, 3);
    processor.insertModule (ModuleId::lofi, 9);
    processor.normaliseModulePositions();
    EXPECT_EQ (processor.getModulePosition (ModuleId::eq1), 1);
    EXPECT_EQ (processor.getModulePosition (ModuleId::lofi), 4);
}

// Each stepped parameter plays in its own module, switched on, what its text shows: at every edge between two steps
// and one and two floats to either side, as a host sets it and as a session restores it.
TEST (HostParameters, TheDelaysToneFiltersCutWhereTheirTextsSay)
{
    constexpr double rate = 48000;

    const auto playRepeat = [] (const char* highPass, const char* lowPass)
    {
        PlayingProcessor plugin (rate);
        plugin.setChain ({ ModuleId::delay });

        // Full mix leaves out the dry signal and no feedback leaves a single repeat, so the
        // spectrum taken later is that of one pass through the filters.
        const std::pair<int, const char*> texts[] {
            { ParameterIndex::delayMix, "100" },       { ParameterIndex::delayFeedback, "0" },
            { ParameterIndex::delayTime, "100" },      { ParameterIndex::delayHighPass, highPass },
            { ParameterIndex::delayLowPass, lowPass },
        };

        // Goes through each parameter's own text conversion, so the shown frequencies are tested
        // and not just the stored values.
        for (const auto& [index, text] : texts)
            plugin.set (index, plugin.processor.getParameters()[index]->getValueForText (text));

        plugin.playSine (0, 0, 1);
        const auto impulse = makeImpulse<float> ((size_t) (2 * rate));
        return plugin.play ({ impulse, impulse }).left;
    };

    // The one repeat with the filters where the texts put them, over the repeat with them wide open: what else colours
    // the repeat cancels.
    const auto open = playRepeat ("10", "22000"), cut = playRepeat ("100", "8000");

    // The tone filters match the magnitude of second-order Butterworth sections.
    const auto butterworth = [] (double frequency, double corner, bool highPass)
    {
        // At the corner the ratio is 1 and the gain 1/sqrt(2), about -3 dB. For the high-pass at
        // 100 Hz, 50 Hz gives a ratio of 2 and 1/sqrt(17), about -12.3 dB.
        const auto ratio = highPass ? corner / frequency : frequency / corner;
        return 1 / std::sqrt (1 + std::pow (ratio, 4));
    };

    for (const double frequency : { 50.0, 100.0, 200.0, 1000.0, 3000.0, 6000.0, 12000.0 })
    {
        // Even the wide open filters are not flat: at 12 kHz the one at 22 kHz already takes off
        // about 0.4 dB, nearly the whole tolerance. Their response is therefore divided out here
        // as it is in the measurement.
        const auto expected = butterworth (frequency, 100, true) * butterworth (frequency, 8000, false)
                              / (butterworth (frequency, 10, true) * butterworth (frequency, 22000, false));
        const auto measured =
            std::abs (getSpectrumAt (cut, frequency, rate)) / std::abs (getSpectrumAt (open, frequency, rate));

        EXPECT_NEAR (toDecibels (measured), toDecibels (expected), 0.5) << frequency << " Hz";
    }
}

TEST (HostParameters, EveryStepSoundsAsItsTextShows)
{
    const auto noise = makeStereoNoise (1024); // longer than the latency

    // So that the modules' switches can be heard: the equalisers' bands away from 0 dB and their cuts inside the
    // noise's band, the echoes mixed in, the dynamics below the noise's level, and every other filter and band of a
    // module switched on.
    const std::pair<int, float> heard[] {
        { ParameterIndex::preEqBand1Gain, 0.8f },
        { ParameterIndex::preEqBand2Gain, 0.2f },
        { ParameterIndex::preEqBand3Gain, 0.8f },
        { ParameterIndex::preEqLowPassFrequency, 0.4f },
        { ParameterIndex::masterEqBand1Gain, 0.8f },
        { ParameterIndex::masterEqBand2Gain, 0.2f },
        { ParameterIndex::masterEqBand3Gain, 0.8f },
        { ParameterIndex::masterEqLowPassFrequency, 0.4f },
        { ParameterIndex::eq3Band1Gain, 0.8f },
        { ParameterIndex::eq3Band2Gain, 0.2f },
        { ParameterIndex::eq3Band3Gain, 0.8f },
        { ParameterIndex::eq3LowPassFrequency, 0.4f },
        { ParameterIndex::delayMix, 0.5f },
        { ParameterIndex::compressorThreshold, 0.1f },
        { ParameterIndex::compressor2Threshold, 0.1f },
        { ParameterIndex::limiterThreshold, 0.1f },
        { ParameterIndex::clipperCeiling, 0.3f },
        { ParameterIndex::transientDesignerAttack, 0.9f },
        { ParameterIndex::transientDesignerSustain, 0.1f },
    };

    // Two pairs: the first of each gets the value near an edge, the second the exact step that its
    // text names. One pair is set directly, the other only ever loads what its partner saved.
    PlayingProcessor played, restored, atTheStep, restoredAtTheStep;
    const auto& parameters = played.processor.getParameters();

    // A module's parameters begin with its status parameter's first word.
    const auto prefixOf = [&] (int index)
    { return parameters[index]->getName (64).upToFirstOccurrenceOf (" ", false, false); };
    // A parameter belongs to the first module that has it as its status, lists it, or shares the
    // first word of its name. Null means that it belongs to none, and it is then tested with an
    // empty chain.
    const auto findModule = [&] (int index) -> const ModuleDescription*
    {
        for (const auto& module : ModuleDescriptions::getAll())
            if (module.statusParameterIndex == index
                || std::ranges::find (module.parameterIndices, index) != module.parameterIndices.end()
                || prefixOf (module.statusParameterIndex) == prefixOf (index))
                return &module;

        return nullptr;
    };

    int numStepped = 0, numSwitchesHeard = 0;

    for (int index = 0; index < parameters.size(); ++index)
    {
        auto* parameter = parameters[index];

        if (! parameter->isDiscrete())
            continue;

        ++numStepped;
        const auto* module = findModule (index);
        const auto name = parameter->getName (64);
        std::vector<std::pair<int, float>> settings;

        if (module != nullptr)
        {
            for (const auto& setting : heard)
                if (findModule (setting.first) == module)
                    settings.push_back (setting);

            // The parameter under test is left out, since its value is set in the loop below.
            for (int other = 0; other < parameters.size(); ++other)
                if (other != index && parameters[other]->isDiscrete() && findModule (other) == module
                    && parameters[other]->getName (64).endsWith ("Status"))
                    settings.emplace_back (other, 1.0f);
        }

        for (auto* twin : { &played, &atTheStep })
        {
            twin->setChain (module != nullptr ? std::vector { module->id } : std::vector<ModuleId> {});

            for (const auto& [other, value] : settings)
                twin->set (other, value);
        }

        const auto texts = parameter->getAllValueStrings();
        const int lastStep = texts.size() - 1;
        const float original = parameter->getValue();

        for (int step = 0; step < lastStep; ++step)
        {
            // Steps are spread evenly over 0 to 1 and the edges lie halfway between. Two texts
            // give one edge at 0.5; four give 1/6, 1/2 and 5/6. With a single text the loop does
            // not run, so nothing is divided by 0.
            const float edge = ((float) step + 0.5f) / (float) lastStep;
            const float below = std::nextafter (edge, 0.0f), above = std::nextafter (edge, 1.0f);

            for (const float value : { std::nextafter (below, 0.0f), below, edge, above, std::nextafter (above, 1.0f) })
            {
                played.set (index, value);
                restored.restore (played.save());

                const auto shown = parameter->getText (value, 0);
                ASSERT_EQ (restored.processor.getParameters()[index]->getCurrentValueAsText(), shown)
                    << name << " restored at " << value;
                // The place of the shown text in the list gives the exact value of its step, so
                // the text decides which side of the edge is expected. This needs texts that
                // differ from each other.
                atTheStep.set (index, (float) texts.indexOf (shown) / (float) lastStep);
                restoredAtTheStep.restore (atTheStep.save());

                // Each plays from silence, so that what an earlier value left in the modules cannot differ.
                for (auto* twin : { &played, &restored, &atTheStep, &restoredAtTheStep })
                    twin->processor.resetProcessing();

                // Compared bit for bit, since both should run on the same step and have the same
                // past.
                ASSERT_EQ (played.play (noise).left, atTheStep.play (noise).left)
                    << name << " at " << value << ", shown " << shown;
                ASSERT_EQ (restored.play (noise).left, restoredAtTheStep.play (noise).left)
                    << name << " restored at " << value << ", shown " << shown;
            }
        }

        // Whether the switch changes its module's sound at all, each side played from silence.
        if (lastStep == 1)
        {
            const auto playFromSilence = [&] (float value)
            {
                // Both twins, so that they keep the same past.
                for (auto* twin : { &played, &atTheStep })
                {
                    twin->set (index, value);
                    twin->processor.resetProcessing();
                }

                played.play (noise);
                return atTheStep.play (noise).left;
            };

            // The two calls may run in either order; each resets first, so the result is the same,
            // and the original value is put back below.
            numSwitchesHeard += playFromSilence (0) != playFromSilence (1);
        }

        // Later parameters reuse these instances, so nothing set for this module may linger.
        for (auto* twin : { &played, &atTheStep })
            for (const auto& [other, value] : settings)
                twin->set (other, parameters[other]->getDefaultValue());

        played.set (index, original);
        atTheStep.set (index, original);
    }

    // Fixed totals, so that a parameter added, removed or no longer stepped cannot slip by
    // unnoticed; update them along with the parameters.
    EXPECT_EQ (numStepped, 66);       // sixty switches and six slopes
    EXPECT_EQ (numSwitchesHeard, 54); // the others need a side chain, a tempo, a stereo input or a drive to be heard
}
