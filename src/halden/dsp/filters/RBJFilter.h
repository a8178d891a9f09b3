#pragma once

#include "halden/dsp/filters/FilterProcessor.h"

#include <numbers>

namespace Halden
{
/** The filters of Robert Bristow-Johnson's Audio EQ Cookbook. Presets select them by this order. */
enum class RBJFilterType
{
    lowPass,
    highPass,
    bandPass,
    notch,
    lowShelf,
    highShelf,
    peaking,
    allPass
};

struct RBJFilterSettings
{
    RBJFilterType type = RBJFilterType::lowPass;
    double frequency = 1000.0;
    double gainDb = 0.0; ///< The shelves and the peak only.
    double outputGainDb = 0.0;
    double q = std::numbers::sqrt2 / 2.0;
    bool enabled = true; ///< A disabled filter passes its input.
};

/** A frequency that the rate cannot carry acts just below the Nyquist frequency. */
TFilterCoefficients<double> designRBJFilter (const RBJFilterSettings& settings, float sampleRate);

/** One cookbook biquad. Change the settings directly, then call computeCoefficients(); the state runs on. */
template <typename T, template <typename, int> class Structure>
class RBJFilter final : public FilterProcessor<T, 2, Structure>
{
public:
    RBJFilter() { computeCoefficients(); }

    void computeCoefficients() override { this->setCoefficients (designRBJFilter (settings, this->getSampleRate())); }

    RBJFilterSettings settings;
};
} // namespace Halden
