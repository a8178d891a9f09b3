#pragma once

#include "halden/dsp/filters/ButterworthFilter.h"
#include "halden/dsp/filters/StudioEqBand.h"

#include <optional>

namespace Halden
{
/** Cuts steeply around the part of the spectrum that a soloed filter works on. Never allocates. */
class StudioEqSolo
{
public:
    /** In hertz. A side without an edge is left open. */
    struct Region
    {
        std::optional<float> low, high;
    };

    static Region regionOfBand (StudioEqBand::Shape shape, float frequency, float q);

    explicit StudioEqSolo (float sampleRate);

    void setSampleRate (float rate);
    void setRegion (const Region& region);
    void reset();

    /** The input may be the output. */
    void process (const double* input, double* output, int numSamples);

private:
    ButterworthFilter<16> highPass, lowPass;
};
} // namespace Halden
