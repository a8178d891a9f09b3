#pragma once

#include "korvex/modules/dynamics/compressor/CompressorGainComputer.h"
#include "korvex/modules/dynamics/compressor/CompressorModelWith.h"

namespace Halden
{
/** What the SSL and traced models share: a soft knee, and a ratio that runs through infinity into negative values. */
class FeedForwardCompressorModel : public CompressorModelWith<CompressorGainComputer>
{
public:
    /** 0 is 1:1 and 0.25 is 2:1; around the middle it jumps from 50 to -50, and it ends at -1. */
    static float ratioFromNormalised (float position);

protected:
    using CompressorModelWith::CompressorModelWith;

    void applyParameter (int index) override;

private:
    float getMakeUpRatio() const final;
};
} // namespace Halden
