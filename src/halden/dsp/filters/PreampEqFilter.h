#pragma once

#include "halden/dsp/filters/IIRFilter.h"

namespace Halden
{
/** The preamps' tone control: bass and treble of about ±15 dB and a level of ±18 dB. Flat with all three at 0.5. */
class PreampEqFilter final : public ParametricIIRFilter<double, 2, 3, TDFII>
{
public:
    enum Control
    {
        bass,
        treble,
        level
    };

    explicit PreampEqFilter (float initialSampleRate);

    void updateCoefficients() override;
};
} // namespace Halden
