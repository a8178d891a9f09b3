#pragma once

#include "ml_lib/runtime/GainRamp.h"
#include "ml_lib/runtime/WaveNetLayerArray.h"

#include <memory>

/** Plays a traced model: input gain, pre-IR, layer arrays, output gain, post-IR and a 15 Hz high-pass, without
    latency. Everything is allocated at construction. For one thread at a time. */
class WaveNetModel
{
public:
    static constexpr std::size_t fixedBlockSize = 4096;
    static constexpr float lowestSampleRate = 4096, highestSampleRate = 768000;

    /** Checks every size before it allocates, and throws std::runtime_error for a model that cannot be played.
        The head scale that counts is the one among the weights. */
    WaveNetModel (const std::vector<LayerArrayConfig>& configs, float headScale, std::size_t postIrSize,
                  const std::vector<float>& weights, float sampleRate, std::size_t preIrSize, bool precomp);
    ~WaveNetModel();

    float getSampleRate() const { return rate; }

    /** The most frames of one call to process; a longer block throws and changes nothing. */
    std::size_t getLongestBlock() const { return longestBlock; }

    /** Runs fixedBlockSize frames; works in place. The side signal feeds a second condition row; when it is null,
        that row repeats the previous block's. The gains are linear, and the level is not applied. */
    void processFixedBlock (const float* input, const float* side, float* output, float inputGain, float outputGain,
                            float levelDb);

    /** Runs any number of frames up to getLongestBlock; works in place. */
    void process (const double* input, double* output, std::size_t frames, float inputGain, float outputGain,
                  float levelDb);

    /** False once a NaN or an infinity has passed through, until the history is cleared. */
    bool hasFiniteState() const { return std::isfinite (highPass.w1 + highPass.w2); }
    void clearHistory();

private:
    class ImpulseResponse;

    struct HighPass
    {
        explicit HighPass (double sampleRate);
        double process (double input);

        double b0, a1, a2, w1 = 0, w2 = 0;
    };

    void setWeights (const float* cursor, std::size_t preIrSize, std::size_t postIrSize);
    void setNumFrames (std::size_t frames);
    void fillCondition (const float* side, std::size_t start, std::size_t frames);
    float* runLayerArrays (std::size_t frames);

    template <typename Sample>
    void processBlock (const Sample* input, const float* side, Sample* output, std::size_t frames, float inputGain,
                       float outputGain);

    float rate;
    bool dividesBySide;
    std::size_t longestBlock = modelFrameLimit, lastBlockLength = 0;

    std::vector<WaveNetLayerArray> layerArrays;
    std::vector<TensorView> layerArrayOutputs, headArrays;
    TensorView condition;
    std::vector<float> gainedInput, sideRow;
    std::unique_ptr<ImpulseResponse> preIr, postIr;
    GainRamp inputRamp, outputRamp;
    HighPass highPass;
};
