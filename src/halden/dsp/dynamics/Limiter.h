#pragma once

#include "halden/dsp/dynamics/Compressor.h"

#include <algorithm>

namespace Halden
{
/** A limiter without look-ahead: a gentle compressor, a fast one at the threshold, make-up gain, and a clamp to
    full scale. Never allocates.
*/
template <typename T>
class Limiter
{
public:
    explicit Limiter (float sampleRate)
        : firstStage (T (0.25), -10, 2, 200, sampleRate),
          secondStage (T (0.001), -10, T (0.001), 100, sampleRate)
    {
        configure (secondStage.getThreshold(), secondStage.getRelease());
    }

    void configure (T thresholdDb, T releaseMs)
    {
        secondStage.setThreshold (thresholdDb);
        secondStage.setRelease (releaseMs);
        makeUpGain = decibelsToGain (firstStageMakeUpDb - thresholdDb);
    }

    void setSampleRate (float sampleRate)
    {
        firstStage.setSampleRate (sampleRate);
        secondStage.setSampleRate (sampleRate);
    }

    void reset()
    {
        firstStage.reset();
        secondStage.reset();
    }

    T processSample (T input)
    {
        return std::clamp<T> (secondStage.processSample (firstStage.processSample (input)) * makeUpGain, -1, 1);
    }

private:
    // Half of what the first stage takes off a full-scale signal.
    static constexpr T firstStageMakeUpDb = T (3.75);

    Compressor<T> firstStage, secondStage;
    T makeUpGain = 1;
};
} // namespace Halden
