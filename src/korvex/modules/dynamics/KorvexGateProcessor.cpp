/*
 * Drives two gate channels that share their settings but keep separate gains, hold timers and
 * detectors. A parameter change goes to both channels in plain units, and both render methods take
 * up pending changes before they touch audio. Mono runs channel 0 alone, while stereo hands both
 * to GateChannel::processPair().
 */
#include "korvex/modules/dynamics/KorvexGateProcessor.h"

namespace Halden
{
KorvexGateProcessor::KorvexGateProcessor (float sampleRate)
    : ModuleProcessor ("Gate Processor", Index::count, 2, 2, sampleRate)
{
    // The cutoff's default of 0 Hz leaves the detector's filter off, since setCutoff() turns it on
    // from 10 Hz. The lowest threshold, -60 dB, is a gain of 0.001, so the setting never reaches
    // the -100 dB at which setThreshold() switches to 0.
    defineParameters ({
        { Index::status, "Status", 0.0f },
        withPlainDefault (Index::attack, "Attack", 0.01f, 0.01f, 1000.0f),
        withPlainDefault (Index::hold, "Hold", 15.0f, 1.0f, 250.0f),
        withPlainDefault (Index::release, "Release", 250.0f, 0.01f, 5000.0f),
        withPlainDefault (Index::threshold, "Threshold", -20.0f, -60.0f, 0.0f),
        withPlainDefault (Index::range, "Range", 100.0f, 0.0f, 100.0f),
        { Index::sideChainCutoff, "Internal Sidechain Highpass Cutoff", 0.0f, { 0.0f, 500.0f, CurveType::slowStart } },
    });

    notifyAllValues();
}

void KorvexGateProcessor::applyParameter (int index)
{
    const float value = getParameterPlainValue (index);

    for (auto& channel : channels)
    {
        switch (index)
        {
            case Index::attack: channel.setAttack (value); break;
            case Index::hold: channel.setHold (value); break;
            case Index::release: channel.setRelease (value); break;
            case Index::threshold: channel.setThreshold (value); break;
            case Index::range: channel.setRange (value); break;
            case Index::sideChainCutoff: channel.setCutoff (value); break;
            default: break;
        }
    }
}

void KorvexGateProcessor::sampleRateChanged (float rate)
{
    for (auto& channel : channels)
        channel.setSampleRate (rate);
}

void KorvexGateProcessor::maximumBlockSizeChanged (int numSamples)
{
    for (auto& channel : channels)
        channel.setBlockSize (numSamples);
}

void KorvexGateProcessor::resetState()
{
    for (auto& channel : channels)
        channel.reset();
}

void KorvexGateProcessor::resetAndOpen()
{
    // reset() leaves the gains and hold timers alone; the loop then sets them to 1 and 0.
    reset();

    for (auto& channel : channels)
        channel.resetAndOpen();
}

void KorvexGateProcessor::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();
    // Channel 1 keeps the gain and hold timer of its last stereo block, but its settings stay
    // current because applyParameter() writes to both.
    channels[0].process (input, output, numSamples);
}

void KorvexGateProcessor::renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight,
                                        int numSamples)
{
    applyPendingParameters();
    GateChannel::processPair (channels[0], inLeft, outLeft, channels[1], inRight, outRight, numSamples);
}
} // namespace Halden
