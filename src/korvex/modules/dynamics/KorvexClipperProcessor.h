#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "halden/dsp/dynamics/PeakEnvelopeFollower.h"
#include "halden/dsp/dynamics/StaticCurve.h"
#include "korvex/modules/ModuleProcessor.h"

namespace Halden
{
/** One channel of the clipper: every sample is held to the ceiling by its own level, through a soft knee. */
class KorvexClipperProcessor : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            ceiling,
            softness,
            outputGain,
            count
        };
    };

    static constexpr float ceilingDbFromNormalised (float value) { return value * 36.0f - 36.0f; }
    static constexpr float outputGainDbFromNormalised (float value) { return value * 48.0f - 12.0f; }

    explicit KorvexClipperProcessor (float sampleRate);

    /** For meters on any thread. The reduction is 0 or more. */
    double getGainReductionDb() const { return reductionFollower.getEnvelope(); }
    double getOutputLevel() const { return outputFollower.getEnvelope(); }

    /** The latest block, before the output gain. For the audio thread, until the next block. */
    const double* getInputCopy() const { return inputCopy.getBuffer(); }
    const double* getClippedCopy() const { return clippedCopy.getBuffer(); }
    const double* getGainBuffer() const { return gains.getBuffer(); }

    /** Its bypass shows a gain of 1. */
    bool bypassOnlyCopies() const override { return false; }

private:
    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderMonoBypassed (const double* input, double* output, int numSamples) override;

    StaticCurve<float> curve;
    float outputGain = 1.0f;

    PeakEnvelopeFollower reductionFollower, outputFollower;
    TemporaryBufferHolder<double, 1> gains, reductionsDb, inputCopy, clippedCopy;
};
} // namespace Halden
