#pragma once

#include "korvex/modules/dynamics/compressor/Compressor1176GainComputer.h"
#include "korvex/modules/dynamics/compressor/CompressorModelWith.h"

namespace Halden
{
/** The "1176" compressor, with a feedback detector. Its knee comes from the loop, so it ignores "Knee". */
class Compressor1176Model : public CompressorModelWith<Compressor1176GainComputer>
{
public:
    explicit Compressor1176Model (float sampleRate);

private:
    void applyParameter (int index) override;
    float getMakeUpRatio() const override { return getParameterPlainValue (Index::ratio); }
};
} // namespace Halden
