#pragma once

#include <span>
#include <vector>

namespace Halden
{
/** Converts a whole channel to another sample rate: linear phase without delay, flat up to 98 % of the lower band.
    The result has exactly outputLength samples, as if silence followed the input. Allocates, and throws
    std::runtime_error for rates that cannot be converted.
*/
std::vector<float> resampleOffline (std::span<const float> input, double inputRate, double outputRate,
                                    std::size_t outputLength);
std::vector<double> resampleOffline (std::span<const double> input, double inputRate, double outputRate,
                                     std::size_t outputLength);
} // namespace Halden
