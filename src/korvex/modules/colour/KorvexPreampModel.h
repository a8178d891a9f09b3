#pragma once

#include "halden/dsp/filters/PreampEqFilter.h"
#include "korvex/modules/ModuleProcessor.h"

namespace Halden
{
/** What the colour models share: one channel, the parameters, the "SaturationModel" entry and the tone stack. */
class KorvexPreampModel : public ModuleProcessor<double>
{
public:
    enum ParameterIndex
    {
        status,
        drive,
        bass,
        mids, // stored by presets, but without effect
        treble,
        tubeMix,
        tapeMix,
        level,
        numParameters
    };

protected:
    /** The trim is the tone stack's level control, from 0 to 1. */
    KorvexPreampModel (std::string modelName, float sampleRate, float toneStackTrim);

    void applyParameter (int index) override;

    PreampEqFilter toneStack;
    float driveGain = 1, levelGain = 1;
};
} // namespace Halden
