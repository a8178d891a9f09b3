#include "korvex/engine/KorvexTracer.h"
#include "korvex/processor/audio/SignalPath.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "platform/Cpu.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr float rate = 48000;
constexpr int preparedLength = 512;

std::unique_ptr<Halden::KorvexTracer> makeEngine (int prepared)
{
    auto engine = std::make_unique<Halden::KorvexTracer> ("Engine", rate);
    engine->setMaximumBlockSize (prepared);

    for (const auto& module : ProgramKeys::modulePositions)
        engine->setMetadataValue (module.key, 0);

    engine->setParameterValue (engine->getCurrentProgram().indexOfParameter ("Mix Level"), 0.6f);
    return engine;
}

bool isSameFloat (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

void expectSameMeter (const LevelMeterState& meter, const LevelMeterState& expected, const std::string& where)
{
    EXPECT_TRUE (isSameFloat (meter.getPeak(), expected.getPeak())) << where;
    EXPECT_TRUE (isSameFloat (meter.getHeldPeak(), expected.getHeldPeak())) << where;
    EXPECT_TRUE (isSameFloat (meter.getEnvelope(), expected.getEnvelope())) << where;
    EXPECT_TRUE (isSameFloat (meter.getMeanSquare(), expected.getMeanSquare())) << where;
    EXPECT_TRUE (isSameFloat (meter.getSumOfSquares(), expected.getSumOfSquares())) << where;
    EXPECT_EQ (meter.getSampleCount(), expected.getSampleCount()) << where;
}

/** The steps of a block one by one, each over the whole block: the gains, the guards, each meter on its own, and the
    engine through its single-precision entries. */
class PlainPath
{
public:
    PlainPath (float inputGainToUse, float outputGainToUse, int prepared)
        : inputGain (inputGainToUse),
          outputGain (outputGainToUse),
          engine (makeEngine (prepared))
    {
        engine->setSampleRate (rate);

        for (auto* meter : meters.getAll())
            meter->computeCoefficients (rate);
    }

    void setBypassDelay (int numSamples)
    {
        for (auto* line : { &bypassLeft, &bypassRight })
            line->setDelaySamples (numSamples);
    }

    bool process (float* left, float* right, RoutingMode path, int n)
    {
        bypassLeft.push (left, n);
        bypassRight.push (right, n);

        scale (inputGain, left, n);
        mend (left, n);
        meters.inputLeft.update (left, n);

        if (path == RoutingMode::stereo)
        {
            scale (inputGain, right, n);
            mend (right, n);
            meters.inputRight.update (right, n);
        }
        else
        {
            meters.inputRight.clear();
        }

        if (path == RoutingMode::mono)
            engine->processMono (left, left, n);
        else if (path == RoutingMode::monoToStereo)
            engine->processMonoToStereo (left, left, right, n);
        else
            engine->processStereo (left, right, left, right, n);

        scale (outputGain, left, n);
        bool isSound = ! mend (left, n);

        if (path == RoutingMode::mono)
        {
            meters.outputLeft.update (left, n);
            meters.outputRight.mirror (meters.outputLeft);
            std::copy_n (left, n, right);
        }
        else
        {
            scale (outputGain, right, n);
            isSound = ! mend (right, n) && isSound;
            meters.outputLeft.update (left, n);
            meters.outputRight.update (right, n);
        }

        return isSound;
    }

    void processBypassed (float* left, float* right, int n)
    {
        bypassLeft.process (left, left, n);
        bypassRight.process (right, right, n);
    }

    void reset()
    {
        engine->reset();

        for (auto* meter : meters.getAll())
            meter->clear();
    }

    LevelMeters meters;

private:
    void scale (float gain, float* samples, int n) const
    {
        for (int i = 0; i < n; ++i)
            samples[i] *= gain;
    }

    /** True when the sum was not finite; then every sample that is not finite becomes 0. */
    static bool mend (float* samples, int n)
    {
        float sum = 0;

        for (int i = 0; i < n; ++i)
            sum += samples[i];

        if (std::isfinite (sum))
            return false;

        for (int i = 0; i < n; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0;

        return true;
    }

    const float inputGain, outputGain;
    std::unique_ptr<Halden::KorvexTracer> engine;
    Halden::DelayLine<float> bypassLeft { 2048, rate }, bypassRight { 2048, rate };
};
} // namespace

// The way of a block around the engine, as it is done, gives the samples and the meter readings that its steps give
// one by one: on noise and on bursts with silence between, in blocks of any length, those longer than prepared
// included, in every routing, with a bypass and a display's clicks now and then, with samples that are not finite and
// outputs that overflow; and in the portable kernels as well as the fastest. A long prepared length takes its long
// blocks at once.
TEST (SignalPath, GivesWhatItsStepsGiveOneByOne)
{
    constexpr float inputGain = 0.8f, outputGain = 1.3f;
    constexpr size_t length = 30000;
    const std::vector<int> blockLengths { 512, 0, 1, 7, 300, 513, 5000, 511, 64 };

    struct Form
    {
        RoutingMode path;
        bool isPortable;
        int prepared;
    };

    for (const auto& [path, isPortable, prepared] : { Form { RoutingMode::stereo, false, preparedLength },
                                                      { RoutingMode::stereo, true, preparedLength },
                                                      { RoutingMode::mono, false, preparedLength },
                                                      { RoutingMode::mono, true, preparedLength },
                                                      { RoutingMode::monoToStereo, false, preparedLength },
                                                      { RoutingMode::monoToStereo, true, preparedLength },
                                                      { RoutingMode::stereo, false, 6000 },
                                                      { RoutingMode::monoToStereo, false, 6000 } })
    {
        platform::setPortableKernelsOnly (isPortable);
        auto engine = makeEngine (prepared);
        LevelMeters meters;
        AnalyserFeeds analysers;
        SignalPath signalPath (*engine, meters, analysers);
        signalPath.setInputGain (inputGain);
        signalPath.setOutputGain (outputGain);
        signalPath.setPhaseInverted (true);
        signalPath.setRoutingMode (path);
        signalPath.setSampleRate (rate);
        signalPath.setMaximumBlockSize (prepared);

        PlainPath plain (inputGain, -outputGain, prepared);
        const int latency = (int) engine->getCurrentLatency();
        signalPath.setBypassDelay (latency);
        plain.setBypassDelay (latency);

        auto [left, right] = support::makeNoiseAndBursts<float> (length);
        left[7000] = std::numeric_limits<float>::quiet_NaN();
        right[12000] = std::numeric_limits<float>::infinity();
        // Inputs that the gains carry beyond the largest float at the output, and one that only makes the output's sum
        // large, each in a block that the engine takes at once.
        left[20800] = 3.3e38f;
        right[20900] = -3.3e38f;
        right[27700] = 1e36f;
        auto expectedLeft = left, expectedRight = right;

        for (size_t start = 0, turn = 0; start < length; ++turn)
        {
            const int n = (int) std::min ((size_t) blockLengths[turn % blockLengths.size()], length - start);
            const bool isBypassed = turn % 7 == 5;

            // Clicks on the displays, taken at the meters' next block.
            for (auto* each : { &meters, &plain.meters })
            {
                if (turn % 5 == 2)
                {
                    each->outputLeft.clearPeak();
                    each->inputRight.clearPeak();
                }

                if (turn % 11 == 4)
                {
                    each->inputLeft.clearRms();
                    each->outputRight.clearRms();
                }
            }
            float* channels[] { &left[start], &right[start] };
            juce::AudioBuffer<float> buffer (channels, 2, n);

            if (isBypassed)
            {
                signalPath.processBypassed (buffer, 2);
                plain.processBypassed (&expectedLeft[start], &expectedRight[start], n);
            }
            else
            {
                if (! signalPath.process (buffer, 2, 2))
                    signalPath.reset();

                if (! plain.process (&expectedLeft[start], &expectedRight[start], path, n))
                    plain.reset();
            }

            const auto where = std::to_string ((int) path) + (isPortable ? " portable" : "") + " prepared "
                               + std::to_string (prepared) + " at " + std::to_string (start);

            for (size_t i = start; i < start + (size_t) n; ++i)
            {
                ASSERT_TRUE (isSameFloat (left[i], expectedLeft[i])) << where << " left " << i;
                ASSERT_TRUE (isSameFloat (right[i], expectedRight[i])) << where << " right " << i;
            }

            expectSameMeter (meters.inputLeft, plain.meters.inputLeft, where);
            expectSameMeter (meters.inputRight, plain.meters.inputRight, where);
            expectSameMeter (meters.outputLeft, plain.meters.outputLeft, where);
            expectSameMeter (meters.outputRight, plain.meters.outputRight, where);
            start += (size_t) n;
        }

        EXPECT_GT (support::getRms (left), 0.05);
    }

    platform::setPortableKernelsOnly (false);
}
