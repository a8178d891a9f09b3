#pragma once

#include "korvex/modules/ModuleProcessor.h"
#include "korvex/modules/dynamics/GateChannel.h"

namespace Halden
{
/** The gate: attack, hold and release, with a detector for each channel and no link. It starts switched off. */
class KorvexGateProcessor : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            attack,
            hold,
            release,
            threshold,
            range,
            sideChainCutoff,
            count
        };
    };

    explicit KorvexGateProcessor (float sampleRate);

    /** A reset that opens the gate too, which a reset leaves as it was: as a new gate starts. Call it as reset(). */
    void resetAndOpen();

    /** Channel 0 or 1, for its meter and its display buffers. */
    const GateChannel& getChannel (int channel) const { return channels[channel]; }

private:
    void applyParameter (int index) override;
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int numSamples) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                       int numSamples) override;

    GateChannel channels[2];
};
} // namespace Halden
