/*
 * Connects the module's parameters and audio blocks to a DeesserCore, which does the signal work.
 * Pending parameter values are applied at the start of a block, turned into plain units and passed
 * to the core's setters; then the samples run through the core one at a time. After a block or a
 * reset the core's gain is copied into an atomic meter, so that other threads never have to read
 * the core itself.
 */
#include "korvex/modules/dynamics/deesser/KorvexDeesserProcessor.h"

namespace Halden
{
namespace
{
constexpr ParameterRange outputGainRangeDb { -12.0f, 12.0f };
constexpr ParameterRange thresholdRangeDb { -80.0f, 0.0f };
constexpr ParameterRange frequencyRangeHz { 600.0f, 10000.0f };
} // namespace

KorvexDeesserProcessor::KorvexDeesserProcessor (float sampleRate)
    : ModuleProcessor ("Deesser", Index::count, 2, 2, sampleRate)
{
    // The chain replaces these defaults by the product's before the first block.
    defineParameters ({
        { Index::status, "Status", 1.0f },
        { Index::outputGain, "Output Gain", 0.5f },
        { Index::threshold, "Threshold", 0.5f },
        { Index::mix, "Mix", 0.5f },
        { Index::frequency, "Frequency", 0.5f },
        { Index::listen, "Listen", 0.5f },
        { Index::wideband, "Wideband", 0.5f },
        { Index::bandpass, "Bandpass", 0.5f },
    });

    // The core starts with settings of its own, such as a mix of 1 against the 0.5 defined here,
    // so the defined values still have to reach it.
    notifyAllValues();
}

void KorvexDeesserProcessor::applyParameter (int index)
{
    const float value = getParameterValue (index);

    switch (index)
    {
        case Index::outputGain: core.setOutputGain (outputGainRangeDb.toPlainValue (value)); break;
        case Index::threshold: core.setThreshold (thresholdRangeDb.toPlainValue (value)); break;
        case Index::mix: core.setMix (value); break;
        case Index::frequency: core.setFrequency (frequencyRangeHz.toPlainValue (value)); break;
        case Index::listen: core.setListen (isSwitchOn (value)); break;
        case Index::wideband: core.setWideband (isSwitchOn (value)); break;
        case Index::bandpass: core.setBandPassMode (isSwitchOn (value)); break;
        // Status ends here: the core has no setting for it, and isSoloActive reads it straight
        // from the parameter.
        default: break;
    }
}

void KorvexDeesserProcessor::sampleRateChanged (float rate)
{
    core.setSampleRate (rate);
}

void KorvexDeesserProcessor::resetState()
{
    core.reset();
    // The core reports 0 after a reset, so the meter shows 0 until the next block ends.
    meter = core.getCurrentGain();
}

void KorvexDeesserProcessor::renderMono (const double* input, double* output, int numSamples)
{
    applyPendingParameters();

    for (int i = 0; i < numSamples; ++i)
        output[i] = core.processMonoSample (input[i]);

    // Stored once per block, not per sample. While listening the core computes no gain, so the
    // meter then stands still.
    meter = core.getCurrentGain();
}

void KorvexDeesserProcessor::renderStereo (const double* inLeft, const double* inRight, double* outLeft,
                                           double* outRight, int numSamples)
{
    applyPendingParameters();

    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are read before either output is written, so the outputs may share the
        // inputs' buffers.
        double left = inLeft[i], right = inRight[i];
        core.processStereoSample (left, right);
        outLeft[i] = left;
        outRight[i] = right;
    }

    meter = core.getCurrentGain();
}
} // namespace Halden
