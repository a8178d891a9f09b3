#pragma once

#include "korvex/modules/ModuleProcessor.h"

#include <vector>

namespace Halden
{
/** The base of the equaliser models: one channel, no latency, and a response for the display to draw. */
class KorvexEqModel : public ModuleProcessor<double>
{
public:
    struct Index
    {
        enum : int
        {
            status,
            highPassStatus,
            highPassSolo,
            highPassFrequency,
            highPassSlope,
            band1Status,
            band1Solo,
            band1Frequency,
            band1Gain,
            band1Q,
            band2Status,
            band2Solo,
            band2Frequency,
            band2Gain,
            band2Q,
            band3Status,
            band3Solo,
            band3Frequency,
            band3Gain,
            band3Q,
            lowPassStatus,
            lowPassSolo,
            lowPassFrequency,
            lowPassSlope,
            band1Shape,
            band2Shape,
            band3Shape,
            band1Order,
            band2Order,
            band3Order,
            count
        };
    };

    /** The filters' numbers, in signal order. */
    struct Filter
    {
        enum : int
        {
            highPass,
            band1,
            band2,
            band3,
            lowPass
        };
    };

    /** One filter's gain in dB at each frequency, for the current parameters; -20 throughout for an unknown filter.
        A band that is off is flat, but a cut filter shows its slope regardless. For any thread but the audio thread.
    */
    virtual void getMagnitudeResponse (int filter, const std::vector<float>& frequencies,
                                       std::vector<float>& decibels) const = 0;

protected:
    KorvexEqModel (std::string processorName, float sampleRate)
        : ModuleProcessor (std::move (processorName), Index::count, 1, 1, sampleRate)
    {
    }
};
} // namespace Halden
