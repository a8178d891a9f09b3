#pragma once

#include "halden/dsp/filters/MatchedBiquad.h"
#include "korvex/modules/colour/KorvexPreampModel.h"
#include "korvex/modules/colour/tube/TapeSaturationCurve.h"
#include "korvex/modules/colour/tube/TubeStage.h"

namespace Halden
{
/** Drive and a tone stack, then two triode stages in parallel with a tape path. No latency. */
class TubeAndTapePreampModel final : public KorvexPreampModel
{
public:
    explicit TubeAndTapePreampModel (float sampleRate);

private:
    void sampleRateChanged (float rate) override;
    void resetState() override;
    void renderMono (const double* input, double* output, int numSamples) override;

    double processTubes (double sample);
    double processTape (double sample);

    TubeStage firstStage, secondStage;
    std::array<MatchedBiquad, 3> tapeFilters;
    TapeSaturationCurve tapeCurve;
    double tapeLowPassCoefficient = 0, tapeLowPassState = 0;
};
} // namespace Halden
