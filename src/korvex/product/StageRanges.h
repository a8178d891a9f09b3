#pragma once

#include "halden/core/parameters/ParameterRange.h"

/** The ranges on which the stages read some of the host's parameters. The host's texts and the panels show the same
    ranges, so that a text says what is played; presets store positions, so these ranges also keep their sound. */
namespace StageRanges
{
inline constexpr Halden::ParameterRange limiterReleaseMs { 50.0f, 500.0f };
inline constexpr Halden::ParameterRange limiterLookAheadMs { 1.2f, 4.9f };
inline constexpr Halden::ParameterRange reverbModulationRateHz { 0.01f, 5.0f };
inline constexpr Halden::ParameterRange sideChainHighPassHz { 10.0f, 500.0f }; ///< every compressor model's
inline constexpr Halden::ParameterRange delayHighPassHz { 10.0f, 10000.0f, Halden::CurveType::slowStart };
inline constexpr Halden::ParameterRange delayLowPassHz { 500.0f, 22000.0f, Halden::CurveType::slowStart };
inline constexpr Halden::ParameterRange delayModulationRateHz { 0.1f, 10.0f };
/// Sample i of the reverb's response is multiplied by exp (-i * rate), read from the top of the knob down, whatever the
/// rate of the stage: the slope that it adds to the tail, in dB per second, follows the rate.
inline constexpr Halden::ParameterRange reverbDecayRatePerSample { -1.5e-5f, 1.5e-5f };
inline constexpr Halden::ParameterRange lofiBits { 2.0f, 16.0f }; ///< rounded to whole bits where it sets the grid
} // namespace StageRanges
