/*
 * Sets up the parameters common to the colour models and turns pending changes into linear gains
 * and tone stack settings. It renders nothing itself: the derived models apply the gains where
 * their signal path needs them. Their constructors also call notifyAllValues(), which this one
 * leaves to them.
 */
#include "korvex/modules/colour/KorvexPreampModel.h"

#include "halden/dsp/Decibels.h"
#include "korvex/product/keys/ProgramKeys.h"

namespace Halden
{
KorvexPreampModel::KorvexPreampModel (std::string modelName, float sampleRate, float toneStackTrim)
    : ModuleProcessor (std::move (modelName), numParameters, 1, 1, sampleRate),
      toneStack (sampleRate)
{
    toneStack.setParameter (PreampEqFilter::level, toneStackTrim);

    defineParameters ({ { status, "Status", 1 },
                        withPlainDefault (drive, "Drive", 0, -36, 36),
                        { bass, "Bass", 0.5f },
                        { mids, "Mids", 0.5f },
                        { treble, "Treble", 0.5f },
                        { tubeMix, "Tube Mix", 0.5f },
                        { tapeMix, "Tape Mix", 0.5f },
                        withPlainDefault (level, "Level", 0, -36, 36) });
    addMetadata (ProgramKeys::saturationModel, "");
}

void KorvexPreampModel::applyParameter (int index)
{
    const float value = getParameterPlainValue (index);

    switch (index)
    {
        // The plain value is in decibels: 6 dB becomes a gain of about 2, and 0 dB a gain of 1.
        case drive: driveGain = decibelsToGain (value); break;
        case level: levelGain = decibelsToGain (value); break;
        case bass: toneStack.setParameter (PreampEqFilter::bass, value); break;
        case treble: toneStack.setParameter (PreampEqFilter::treble, value); break;
        // The mix values need no stored state, as TubeAndTapePreampModel reads them when it
        // renders.
        default: break;
    }
}
} // namespace Halden
