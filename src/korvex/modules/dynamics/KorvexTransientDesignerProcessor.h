#pragma once

#include "halden/dsp/dynamics/TransientDesignerCore.h"
#include "korvex/modules/ModuleProcessor.h"

namespace Halden
{
/** The transient shaper: raises or lowers attacks and sustain, by one gain for both channels, before an optional
    limiter.
*/
class KorvexTransientDesignerProcessor : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            outputGain,
            attack,
            sustain,
            sideChainFilter,
            sideChainFrequency,
            limiter,
            bandpass,
            count
        };
    };

    explicit KorvexTransientDesignerProcessor (float sampleRate);

    /** The linear shaping gain at the end of the latest block, for a meter on any thread. */
    double getDisplayGain() const { return displayGain; }

private:
    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    double limit (Limiter<double>& limiter, double sample) const
    {
        return core.limiterEnabled ? limiter.processSample (sample) : sample;
    }

    TransientDesignerCore core;
    RelaxedAtomic<double> displayGain { 1.0 };
};
} // namespace Halden
