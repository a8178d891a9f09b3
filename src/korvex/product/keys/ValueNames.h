#pragma once

#include <algorithm>
#include <array>

/** The texts of stepped controls that the host parameters do not carry themselves. */
namespace ValueNames
{
inline constexpr std::array nineSlopes { "6 dB/oct",  "12 dB/oct", "18 dB/oct", "24 dB/oct", "30 dB/oct",
                                         "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" };

inline constexpr std::array sixSlopes { "12 dB/oct", "24 dB/oct", "36 dB/oct", "48 dB/oct", "72 dB/oct", "96 dB/oct" };

/** The shapes of an equaliser's bands, in the order of their slices. */
inline constexpr std::array bandShapes { "LPF", "HPF", "BPF", "BSF", "LSF", "HSF", "Peak" };

/** The release modes of the fet model and of the slope model, in the order of their slices. */
inline constexpr std::array fetReleaseModes { "Manual", "Auto" };
inline constexpr std::array slopeReleaseModes { "Manual", "Auto", "Slow", "Fast" };

/** The lo-fi's dither noises, by the whole part of the stored value. */
inline constexpr std::array ditherNoises { "Rectangular", "Triangular", "Gaussian" };

/** The times of the tempo-synchronised delay: triplet, straight and dotted. */
inline constexpr std::array noteDivisions { "1/32 T", "1/32",  "1/32 D", "1/16 T", "1/16",  "1/16 D", "1/8 T",
                                            "1/8",    "1/8 D", "1/4 T",  "1/4",    "1/4 D", "1/2 T",  "1/2",
                                            "1/2 D",  "1 T",   "1",      "1 D",    "2 T",   "2",      "2 D" };

constexpr const char* getNoteDivision (float normalisedValue)
{
    const auto position = normalisedValue > 0.0f ? std::min (normalisedValue, 1.0f) : 0.0f;
    const auto index = static_cast<std::size_t> (position * static_cast<float> (noteDivisions.size()));
    return noteDivisions[std::min (index, noteDivisions.size() - 1)];
}
} // namespace ValueNames
