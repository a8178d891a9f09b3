#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "halden/dsp/dynamics/PeakEnvelopeFollower.h"
#include "halden/dsp/filters/MatchedBiquad.h"

#include <array>

namespace Halden
{
/** One channel of the gate. Times are in milliseconds. Allocates only in setBlockSize(). */
class GateChannel
{
public:
    GateChannel();

    void setSampleRate (double rate);
    void setBlockSize (int numSamples);

    void setAttack (float ms);
    void setRelease (float ms);
    void setHold (float ms) { holdSeconds = ms / 1000.0f; }
    void setThreshold (float decibels);

    /** How far the gate closes: at 100 to silence. */
    void setRange (float percent) { closedGain = 1.0 - percent * 0.01; }

    /** The detector's high-pass, which is off below 10 Hz. */
    void setCutoff (float frequency);

    /** Clears what the editor sees. The gate stays as open or closed as it was. */
    void reset();

    /** A reset that opens the gate too, with its detector's filter at rest: as a new one starts. */
    void resetAndOpen();

    /** The input may be the output. */
    void process (const double* input, double* output, int numSamples);

    /** The same as process() on each, and faster: the two channels' meters move side by side. */
    static void processPair (GateChannel& left, const double* inLeft, double* outLeft, GateChannel& right,
                             const double* inRight, double* outRight, int numSamples);

    /** For meters on any thread. */
    double getOutputLevel() const { return outputFollower.getEnvelope(); }

    /** The latest block. For the audio thread, until the next one. */
    const double* getInputCopy() const { return inputCopy.getBuffer(); }
    const double* getOutputCopy() const { return outputCopy.getBuffer(); }

private:
    void updateCoefficients();

    /** Copies the input and filters it; returns the side chain that the block's gains follow. */
    const double* beginBlock (const double* input, int numSamples);
    void endBlock (const double* output, int numSamples);

    /** process() but for the meters, on one or two channels at once. */
    template <int numChannels>
    static void gate (const std::array<GateChannel*, numChannels>& channels,
                      const std::array<const double*, numChannels>& inputs,
                      const std::array<double*, numChannels>& outputs, int numSamples);

    double sampleRate = 44100.0;
    float attackMs = 1.0f, releaseMs = 1.0f, holdSeconds = 0.0f;
    float attackCoefficient = 0.0f, releaseCoefficient = 0.0f;
    double threshold = 0.0, closedGain = 0.0;
    bool isFilterOn = false;

    MatchedBiquad sideChainFilter;
    double gain = 1.0;
    float holdTimer = 0.0f;

    TemporaryBufferHolder<double, 1> inputCopy, outputCopy;
    PeakEnvelopeFollower outputFollower { 200.0, 200.0 };
};
} // namespace Halden
