#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "halden/dsp/filters/MatchedBiquad.h"
#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/dynamics/StereoLink.h"

namespace Halden
{
/** What the compressor models share: their parameter slots, their meters, and the signal path around the gain
    computer (input gain, side-chain high-pass, make-up or output gain, dry and wet levels). No latency.
*/
class KorvexCompressorModel : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            inputLevel,
            threshold,
            ratio,
            attack,
            release,
            knee,
            sideChainFrequency,
            autoRelease,
            outputLevel,
            dryLevel,
            wetLevel,
            stereoLink,
            autoMakeupGain,
            autoMakeupOffset,
            smoothing,
            invRatioAttackFF,
            invRatioAttackFB,
            invRatioReleaseFF,
            invRatioReleaseFB,
            count
        };
    };

    /** The linear gain at the end of the latest block, for meters on any thread. */
    double getGainLeft() const { return meterLeft; }
    double getGainRight() const { return meterRight; }

protected:
    /** Defines every parameter but "Auto Release". A model then redefines those that it has differently. */
    KorvexCompressorModel (std::string processorName, float sampleRate);

    /** Multiply the signal by the gain that the side chain calls for. */
    virtual void compressMono (const double* sideChain, double* signal, int numSamples) = 0;
    virtual void compressStereo (const double* sideLeft, const double* sideRight, double* left, double* right,
                                 int numSamples) = 0;

    /** The positive ratio that the automatic make-up allows for. */
    virtual float getMakeUpRatio() const = 0;

    void showGains (StereoPair gains);

    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

private:
    double computeOutputGain() const;
    /** Keeps the dry input, and gives the output the input gain. */
    void splitInput (int channel, const double* input, double* output, int numSamples);
    void mixOutput (int channel, double* output, int numSamples) const;

    double inputGain = 1.0, outputGain = 1.0, dryLevel = 0.0, wetLevel = 1.0;
    MatchedBiquad sideChainFilters[2];
    TemporaryBufferHolder<double, 2> sideChainBuffers, dryBuffers;
    RelaxedAtomic<float> meterLeft { 1.0f }, meterRight { 1.0f };
};
} // namespace Halden
