#pragma once

#include "halden/core/processors/TemporaryBufferHolder.h"
#include "halden/dsp/filters/ButterworthFilter.h"
#include "halden/dsp/shaping/LofiDegrader.h"
#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/colour/lofi/SampleRateReducer.h"

/** From low at t = 0 to high at t = 1, in equal ratios. */
float logInterpolate (float t, float low, float high);

namespace Halden
{
/** Early digital audio: fewer bits, a low-pass, a lower sample rate, and a mix with the input. */
class KorvexLofiProcessor final : public ModuleProcessor<double>
{
public:
    enum ParameterIndex
    {
        status,
        quality,
        antiAliasing,
        bits,
        resolution,
        resolutionType,
        mix,
        numParameters
    };

    /** The seed decides the noise. */
    explicit KorvexLofiProcessor (float sampleRate, std::uint32_t seed = std::random_device {}());

    /** Nothing is delayed, but stored sessions are aligned with this sample. */
    float getLatency() const override { return 1; }
    float getBypassedLatency() const override { return getLatency(); }

private:
    static constexpr int lowPassOrder = 3;

    struct Channel
    {
        Channel (float sampleRate, std::uint32_t seed) : degrader (seed), lowPass (ButterworthType::lowPass, sampleRate)
        {
        }

        LofiDegrader degrader;
        ButterworthFilter<lowPassOrder> lowPass;
        SampleRateReducer reducer;
    };

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void applyParameter (int index) override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    void renderChannel (Channel& channel, const double* input, double* output, int numSamples);

    std::array<Channel, 2> channels;
    TemporaryBufferHolder<double> degraded, filtered;
    double filteredShare = 0, wetShare = 1;
};
} // namespace Halden
