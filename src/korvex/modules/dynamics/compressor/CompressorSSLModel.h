#pragma once

#include "korvex/modules/dynamics/compressor/FeedForwardCompressorModel.h"

namespace Halden
{
/** The "SSL" compressor. "Auto Release" has four positions: manual times, then three in which the gain follows at
    once and only the detector's smoothing shapes attack and release.
*/
class CompressorSSLModel : public FeedForwardCompressorModel
{
public:
    explicit CompressorSSLModel (float sampleRate);

private:
    void applyParameter (int index) override;
    void applyReleaseMode();
};
} // namespace Halden
