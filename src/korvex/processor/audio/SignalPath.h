#pragma once

#include "halden/dsp/delay/DelayLine.h"
#include "korvex/processor/audio/AnalyserFeeds.h"
#include "korvex/processor/audio/LevelMeterState.h"

#include <atomic>

enum class RoutingMode
{
    mono = 0,
    monoToStereo = 1,
    stereo = 2
};

/** The way of a block around the engine: gains, routing, meters, the guard against samples that are not finite, and
    the delay that keeps a bypassed signal in time. Any thread may set the gains and the routing.
*/
class SignalPath
{
public:
    SignalPath (Halden::KorvexTracer& engineToRun, LevelMeters& metersToFeed, AnalyserFeeds& analysersToFeed);

    void setInputGain (float gain) { inputGain = gain; }
    void setOutputGain (float gain) { outputGain = gain; }
    void setPhaseInverted (bool isInverted) { phaseSign = isInverted ? -1.0f : 1.0f; }

    void setRoutingMode (RoutingMode mode) { routingMode = mode; }
    RoutingMode getRoutingMode() const { return routingMode; }

    // While no block runs.
    void setSampleRate (float rate);
    void setMaximumBlockSize (int numSamples);
    void setBypassDelay (int numSamples);

    /** False when the output had to be mended, which calls for a reset. */
    [[nodiscard]] bool process (juce::AudioBuffer<float>& buffer, int numInputs, int numOutputs);
    void processBypassed (juce::AudioBuffer<float>& buffer, int numInputs);
    void reset();

    /** Any thread: the next block, played or bypassed, starts as if nothing had been played before, the delayed dry
        signal and the bypass's delay included, which reset() leaves to play on. */
    void requestSilence() { isSilenceRequested = true; }

private:
    static constexpr int initialBypassDelay = 2048;

    /** The few ways a block goes, chosen once for it. The engine takes a block of up to the prepared length at once,
        from the meters' copy of its input; a longer one in pieces. */
    enum class Shape
    {
        stereoAtOnce,
        longStereo,     // its meters two by two
        oneInputAtOnce, // mono, or mono into stereo
        oneInputInPieces
    };

    /** One block as the host gave it, with its gains as they stood when it began. Right is null for a host with one
        channel. */
    struct Block
    {
        RoutingMode path;
        float *left, *right;
        int numSamples;
        float inputScale, outputScale;
    };

    void startFromSilenceIfRequested();
    RoutingMode choosePath (int numInputs, int numOutputs) const;
    Shape chooseShape (RoutingMode path, int numSamples) const;

    bool processStereoAtOnce (const Block& block);
    bool processLongStereo (const Block& block);
    bool processOneInputAtOnce (const Block& block);
    bool processOneInputInPieces (const Block& block);

    bool finishOneInput (const Block& block, std::array<bool, 2> isOutside);
    bool mendStereoOutputs (const Block& block, std::array<bool, 2> isOutside);
    void updateFourMeters (const Block& block);
    void runEngineOnBuffers (RoutingMode path, int numSamples);
    std::array<bool, 2> runEngineInPieces (const Block& block);
    std::array<bool, 2> narrowEngineOutputs (const Block& block, int start, int n);

    Halden::KorvexTracer& engine;
    LevelMeters& meters;
    AnalyserFeeds& analysers;

    Halden::RelaxedAtomic<float> inputGain { 1.0f }, outputGain { 1.0f }, phaseSign { 1.0f };
    Halden::RelaxedAtomic<RoutingMode> routingMode { RoutingMode::stereo };

    // The input as its meters read it, kept until the output is metered, so that all four meters move in one pass, and
    // widened for the engine from here; and the engine's samples, in double precision. Both of the prepared length.
    std::array<std::vector<float>, 2> meteredInput { std::vector<float> (512), std::vector<float> (512) };
    std::array<std::vector<double>, 2> engineBuffers { std::vector<double> (512), std::vector<double> (512) };

    Halden::DelayLine<float> bypassDelayLeft { initialBypassDelay, 44100.0f };
    Halden::DelayLine<float> bypassDelayRight { initialBypassDelay, 44100.0f };

    std::atomic<bool> isSilenceRequested { false };
};
