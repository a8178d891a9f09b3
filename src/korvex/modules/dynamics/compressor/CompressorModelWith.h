/*
 * Runs each sample of a block through the gain computer and multiplies the signal by the gain that
 * comes back. Parameters reach the gain computer first and then the base class, which derives the
 * make-up gain from some of them. After each block and each sample rate change, the latest gains
 * go to the meters.
 */
#pragma once

#include "korvex/modules/dynamics/compressor/KorvexCompressorModel.h"

namespace Halden
{
/** A compressor model around one kind of gain computer. A reset lets the gain reduction run on. */
template <typename GainComputer>
class CompressorModelWith : public KorvexCompressorModel
{
protected:
    CompressorModelWith (std::string processorName, float sampleRate)
        : KorvexCompressorModel (std::move (processorName), sampleRate)
    {
        showGains (gainComputer.getGains());
    }

    void applyParameter (int index) override
    {
        if (index == Index::threshold)
            gainComputer.setThreshold (getParameterPlainValue (index));
        else if (index == Index::stereoLink)
            gainComputer.setStereoLink (getParameterValue (index));

        KorvexCompressorModel::applyParameter (index);
    }

    GainComputer gainComputer;

private:
    void sampleRateChanged (float rate) final
    {
        KorvexCompressorModel::sampleRateChanged (rate);
        // The 1176 gain computer resets its channels here, so the gains are shown only afterwards.
        gainComputer.setSampleRate (rate);
        showGains (gainComputer.getGains());
    }

    void resetState() final
    {
        KorvexCompressorModel::resetState();
        // A NaN or infinity in the envelopes would carry over into every later gain, so only such
        // state is restored.
        gainComputer.resetIfNotFinite();
    }

    void compressMono (const double* sideChain, double* signal, int numSamples) final
    {
        // The signal is narrowed to single precision before the multiplication, so the compressed
        // path has float accuracy although the buffers hold doubles.
        for (int i = 0; i < numSamples; ++i)
            signal[i] = static_cast<float> (signal[i]) * gainComputer.processMono (static_cast<float> (sideChain[i]));

        showGains (gainComputer.getGains());
    }

    void compressStereo (const double* sideLeft, const double* sideRight, double* left, double* right,
                         int numSamples) final
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto gains =
                gainComputer.processStereo (static_cast<float> (sideLeft[i]), static_cast<float> (sideRight[i]));
            left[i] = static_cast<float> (left[i]) * gains.left;
            right[i] = static_cast<float> (right[i]) * gains.right;
        }

        showGains (gainComputer.getGains());
    }
};
} // namespace Halden
