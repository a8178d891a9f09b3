#pragma once

#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/space/ImpulseResponseEntry.h"

namespace Halden
{
/** The reverb module: a ConvolutionReverb that plays the response of the reverb pack named by "IRName".
    It turns mono into stereo, and has no latency.
*/
class KorvexConvolutionReverbProcessor : public ModuleProcessor<float>
{
public:
    enum Index
    {
        status,
        inputLevel,
        preDelay,
        earlyReflections,
        decay,
        shimmerFactor,
        shimmerDelay,
        shimmerMode,
        modulationFactor,
        modulationRate,
        highPassFrequency,
        lowPassFrequency,
        dry,
        wet,
        outputLevel,
        parameterCount
    };

    using ReverbIRDescriptor = IRDescriptor;

    static constexpr auto responseKey = "IRName";
    static constexpr auto defaultResponse = "Heaven/Chamber 1/Medium.wav";

    /** Brings each channel's sum of magnitudes to 1, then raises a response of over a second by 1.25 dB a second. */
    class KernelNormalizer : public ConvolutionReverb<float, 1>::KernelNormalizer
    {
    public:
        void normalize (float* left, int leftLength, float* right, int rightLength, float sampleRate) override;
    };

    KorvexConvolutionReverbProcessor (std::string processorName, float sampleRate, Loading loading = Loading::atOnce,
                                      ReverbPaths paths = {});

    /** Takes turns with entry and rate changes. Audio may be running. */
    void loadNow() { response.loadNow(); }

    static std::shared_ptr<const ReverbIRDescriptor> getReverbIRDescriptor();

private:
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int n) override;
    void resetState() override;

    void renderMono (const float* input, float* output, int n) override;
    void renderMonoToStereo (const float* input, float* left, float* right, int n) override;
    void renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) override;

    Result validateProgramEntry (const std::string& key, const Json& value) override;
    void programEntryChanged (const std::string& key, const Json& value) override;
    void applyParameter (int index) override;

    ConvolutionReverb<float, 1> reverb;
    ImpulseResponseEntry response;
};
} // namespace Halden
