#pragma once

#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/dynamics/deesser/DeesserCore.h"

namespace Halden
{
/** The de-esser. While "Listen" is on it plays the band alone and asks the chain to end after it. */
class KorvexDeesserProcessor : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            outputGain,
            threshold,
            mix,
            frequency,
            listen,
            wideband,
            bandpass,
            count
        };
    };

    explicit KorvexDeesserProcessor (float sampleRate);

    bool isSoloActive() const override { return isParameterOn (Index::listen) && isParameterOn (Index::status); }

    /** The linear gain at the end of the latest block, for a meter on any thread. */
    double getCurrentGain() const { return meter; }

private:
    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    DeesserCore core;
    RelaxedAtomic<double> meter { 1.0 };
};
} // namespace Halden
