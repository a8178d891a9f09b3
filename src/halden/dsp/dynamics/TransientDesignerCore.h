#pragma once

#include "halden/dsp/dynamics/EnvelopeShaper.h"
#include "halden/dsp/dynamics/Limiter.h"
#include "halden/dsp/filters/MatchedBiquad.h"

/** The transient designer's gain computer, with a limiter for each channel. Starts at 44.1 kHz; never allocates. */
class TransientDesignerCore
{
public:
    struct Range
    {
        constexpr double at (double position) const { return minimum + (maximum - minimum) * position; }

        double minimum, maximum;
    };

    static constexpr Range outputGainRangeDb { -20.0, 20.0 };
    static constexpr Range sideChainRangeHz { 30.0, 5000.0 };

    TransientDesignerCore();

    void setSampleRate (float sampleRate);
    void reset();

    /** Advances the detectors by one sample and returns its linear gain, the output gain included. */
    double computeGain (double input);

    /** The shaping gain with its attacks held long enough to be seen, without the output gain. */
    double getDisplayGain() const;

    double outputGain = 1.0;    ///< Linear.
    double attackAmount = 1.0;  ///< Decibels per unit of the attack envelope.
    double sustainAmount = 1.0; ///< Decibels per unit of the sustain envelope.
    bool limiterEnabled = false;
    bool sideChainEnabled = false;

    MatchedBiquad sideChainFilter;
    Halden::Limiter<double> limiterLeft, limiterRight;

private:
    Halden::EnvelopeShaper<double> attackShaper, sustainShaper;
    double attackHold = 0.0, attackHoldCoefficient = 1.0, lastSustain = 0.0;
};
