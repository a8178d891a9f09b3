#pragma once

#include "platform/Cpu.h"

#include <bit>
#include <cstdint>
#include <numbers>

/** Conversions that a compiler can vectorise, good to a ten-thousandth of a decibel. */
namespace FastDecibels
{
inline constexpr int mantissaBits = 23;

/** For a normal, positive number. */
KORVEX_INLINE float fromPower (float power)
{
    // Splits off a power of two so that the rest lies around 1, where the series of artanh converges at once.
    constexpr auto lowestRest = std::bit_cast<std::int32_t> (std::numbers::sqrt2_v<float> / 2);
    const auto bits = std::bit_cast<std::int32_t> (power);
    const auto exponent = (bits - lowestRest) >> mantissaBits;
    const auto rest = std::bit_cast<float> (bits - (exponent << mantissaBits));

    constexpr float decibelsPerNeper = 10 / std::numbers::ln10_v<float>;
    constexpr float decibelsPerOctave = decibelsPerNeper * std::numbers::ln2_v<float>;
    const float t = (rest - 1) / (rest + 1), t2 = t * t;
    const float series = 2 * decibelsPerNeper + t2 * (2 * decibelsPerNeper / 3 + t2 * (2 * decibelsPerNeper / 5));
    return static_cast<float> (exponent) * decibelsPerOctave + t * series;
}

/** For up to 700 dB either way. */
KORVEX_INLINE float toGain (float decibels)
{
    // Adding this number leaves the nearest whole number in the lowest bits of the sum.
    constexpr float rounder = 3 << (mantissaBits - 1);
    constexpr float ln2 = std::numbers::ln2_v<float>;

    const float nepers = decibels * (std::numbers::ln10_v<float> / 20);
    const float shiftedOctaves = nepers * (1 / ln2) + rounder;
    const float x = nepers - (shiftedOctaves - rounder) * ln2;
    const float series = 1 + x * (1 + x * (1.0f / 2 + x * (1.0f / 6 + x * (1.0f / 24 + x * (1.0f / 120)))));

    const auto exponentBits = std::bit_cast<std::uint32_t> (shiftedOctaves) << mantissaBits;
    return std::bit_cast<float> (std::bit_cast<std::uint32_t> (series) + exponentBits);
}
} // namespace FastDecibels
