#pragma once

#include "halden/dsp/dynamics/PeakEnvelopeFollower.h"
#include "korvex/modules/ModuleProcessor.h"

namespace Halden
{
/** What every limiter model has: its parameter slots and its meters. Any thread may read the gains and levels. */
class KorvexLimiterModel : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            threshold,
            release,
            lookAhead,
            ceiling,
            stereoLink,
            count
        };
    };

    /** The linear gain at the end of the latest active block; 1 before the first. */
    virtual double getGainLeft() const = 0;
    virtual double getGainRight() const = 0;

    /** The input levels follow the input while the limiter is off, too, as long as they are shown; the output levels
        move only while it is on. */
    double getInputLevelLeft() const { return followers[0].input.getEnvelope(); }
    double getInputLevelRight() const { return followers[1].input.getEnvelope(); }
    double getOutputLevelLeft() const { return followers[0].output.getEnvelope(); }
    double getOutputLevelRight() const { return followers[1].output.getEnvelope(); }

    /** Whether a view may show the input levels: while none can, a bypassed limiter leaves them where they are and
        saves their cost. Any thread; on at first. */
    void setInputLevelsShown (bool areShown) { inputLevelsShown = areShown; }

    /** The linear gain of each sample of the latest block. For the audio thread, until the next block. */
    virtual const double* getGainBufferLeft() const = 0;
    virtual const double* getGainBufferRight() const = 0;

protected:
    struct Followers
    {
        PeakEnvelopeFollower input { 300.0, 300.0 };
        PeakEnvelopeFollower output { 200.0, 200.0 };
    };

    /** The model defines the parameters. */
    KorvexLimiterModel (std::string processorName, float sampleRate)
        : ModuleProcessor (std::move (processorName), Index::count, 2, 2, sampleRate)
    {
        KorvexLimiterModel::sampleRateChanged (sampleRate);
    }

    void sampleRateChanged (float rate) override
    {
        for (auto& [input, output] : followers)
        {
            input.setSampleRate (rate);
            output.setSampleRate (rate);
        }
    }

    void resetState() override
    {
        for (auto& [input, output] : followers)
        {
            input.reset();
            output.reset();
        }
    }

    Followers followers[2];
    RelaxedAtomic<bool> inputLevelsShown { true };
};
} // namespace Halden
