#pragma once

#include <cmath>
#include <concepts>
#include <numbers>

namespace Halden
{
/** Works in the precision of its argument, as do the other conversions here. */
template <std::floating_point Real>
Real decibelsToGain (Real decibels)
{
    return std::pow (Real (10), decibels * Real (0.05));
}

/** The same to within a few units of rounding, and much cheaper: for use on every sample. */
template <std::floating_point Real>
Real decibelsToGainPerSample (Real decibels)
{
    return std::exp (decibels * (std::numbers::ln10_v<Real> / 20));
}

/** Minus infinity for a gain of zero. */
template <std::floating_point Real>
Real gainToDecibels (Real gain)
{
    return std::log (gain) * (20 / std::numbers::ln10_v<Real>);
}

template <std::floating_point Real>
Real powerToDecibels (Real power)
{
    return std::log (power) * (10 / std::numbers::ln10_v<Real>);
}
} // namespace Halden
