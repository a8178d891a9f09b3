#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "halden/dsp/delay/FilteredPingPongDelayEffect.h"
#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/space/ImpulseResponseEntry.h"

namespace Halden
{
/** The delay module: a ping-pong delay whose repeats are coloured by a response from the delay pack, its "Model".
    Its parameter indices are those of DelayParameter. It turns mono into stereo, and has no latency.
*/
class KorvexDelayProcessor : public ModuleProcessor<float>
{
public:
    using DelayIRDescriptor = IRDescriptor;

    static constexpr auto modelKey = "Model";
    static constexpr auto defaultModel = "Default/Reflection/Studio Tape.wav";

    /** Brings each channel's sum of magnitudes to 0.05. */
    class KernelNormalizer : public ConvolutionReverb<float, 1>::KernelNormalizer
    {
    public:
        void normalize (float* left, int leftLength, float* right, int rightLength, float sampleRate) override;
    };

    KorvexDelayProcessor (std::string processorName, float sampleRate, Loading loading = Loading::atOnce);

    /** Takes turns with entry and rate changes. Audio may be running. */
    void loadNow();

    static std::shared_ptr<const DelayIRDescriptor> getDelayIRDescriptor();

private:
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int n) override;
    void resetState() override;
    void tempoChanged (float beatsPerMinute) override;

    void renderMono (const float* input, float* output, int n) override;
    void renderMonoToStereo (const float* input, float* left, float* right, int n) override;
    void renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) override;
    bool renderActiveIntoOtherType (const ConvertedBlock& block) override;

    template <typename Output>
    void playMono (const float* input, Output* output, int n);
    template <typename Output>
    void playMonoToStereo (const float* input, Output* left, Output* right, int n);
    template <typename Output>
    void playStereo (const float* inLeft, const float* inRight, Output* outLeft, Output* outRight, int n);

    Result validateProgramEntry (const std::string& key, const Json& value) override;
    void programEntryChanged (const std::string& key, const Json& value) override;
    void applyParameter (int index) override;

    FilteredPingPongDelayEffect<float> delayStage;
    DelayLine<float> rightOffset;
    ConvolutionReverb<float, 1> modelStage;
    ImpulseResponseEntry model;
    TemporaryBufferHolder<float, 2> wetRepeats; // the delay stage's and then the model stage's output
    float dryGain = 0, wetGain = 0;
};
} // namespace Halden
