/*
 * Redefines the parameters that this model has differently and hands ratio, attack, release and
 * automatic release to the feedback gain computer.
 */
#include "korvex/modules/dynamics/compressor/Compressor1176Model.h"

namespace Halden
{
Compressor1176Model::Compressor1176Model (float sampleRate) : CompressorModelWith ("1176 Compressor", sampleRate)
{
    defineParameters ({
        { Index::ratio, "Ratio", 0.5f, { 1.5f, 20.0f, CurveType::slowStart } },
        { Index::knee, "Knee", 0.0f, { 0.0f, 6.0f } },
        { Index::autoRelease, "Auto Release", 0.0f },
    });

    notifyAllValues();
}

void Compressor1176Model::applyParameter (int index)
{
    const float value = getParameterPlainValue (index);

    switch (index)
    {
        case Index::ratio: gainComputer.setRatio (value); break;
        case Index::attack: gainComputer.setAttack (value); break;
        case Index::release: gainComputer.setRelease (value); break;
        case Index::autoRelease: gainComputer.setAutoRelease (isSwitchOn (value)); break;
        default: break;
    }

    // Runs for every index, because the base classes still pass on the threshold and stereo link
    // and recompute the make-up gain after a ratio change.
    CompressorModelWith::applyParameter (index);
}
} // namespace Halden
