#pragma once

#include <algorithm>

namespace Halden
{
/** The highest frequency that a filter can be designed at: `frequency`, or just under half the sample rate. */
template <typename Real>
constexpr Real keepBelowNyquist (Real frequency, float sampleRate)
{
    constexpr auto highestShareOfRate = static_cast<Real> (0.499);
    return std::min (frequency, highestShareOfRate * static_cast<Real> (sampleRate));
}
} // namespace Halden
