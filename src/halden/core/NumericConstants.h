#pragma once

#include <array>
#include <limits>

namespace Halden
{
/** The level of silence in decibels: the lower bound of the meters, and what they reset to. */
inline constexpr float decibelFloor = -std::numeric_limits<float>::infinity();

/** Turns the base-2 logarithm of a power ratio into decibels: 10 / log2 (10). */
inline constexpr float decibelsPerLog2 = 3.01029995664f;

/** The device constants of the preamp's valve stages, in the order of the valve model's parameter block. */
inline constexpr std::array<double, 13> valveStageConstants { 2.152147111422227e-4,
                                                              5.0,
                                                              2.152147111422227e-3,
                                                              5.380367778555568e-3,
                                                              79.334984,
                                                              2.202666576e-7,
                                                              0.42,
                                                              1.6743249e-6,
                                                              14.645,
                                                              62500.0,
                                                              2.3e-12,
                                                              2.4e-12,
                                                              9e-13 };
} // namespace Halden
