#pragma once

#include "korvex/modules/dynamics/compressor/FeedForwardCompressorModel.h"

namespace Halden
{
/** The compressor that plays a capture. The capture supplies the detector's smoothing time and four divisors, which
    turn "Attack" and "Release" into the gain computer's linear (FF) and proportional (FB) times.
*/
class CompressorTracerModel : public FeedForwardCompressorModel
{
public:
    explicit CompressorTracerModel (float sampleRate);

private:
    void applyParameter (int index) override;
    float getDividedTime (int timeIndex, int divisorIndex) const;
    void applyTimes();
};
} // namespace Halden
