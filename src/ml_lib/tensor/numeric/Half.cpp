/*
 * Converts between floats and halves and fills the tables with results for all 65536 bit patterns.
 * Decoding by arithmetic happens in computeFloat, just while the tables are built; afterwards
 * tl_fp16_to_fp32 reads to_float. Encoding does without the tables, which is why the constructor
 * can call it.
 */
#include "ml_lib/tensor/numeric/Half.h"

#include "ml_lib/tensor/numeric/Activations.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace
{
constexpr int mantissaBits = 10, exponentBias = 15;
constexpr int lowestExponent = 1 - exponentBias;
constexpr tl_fp16_t signBit = 0x8000, exponentMask = 0x7C00, mantissaMask = 0x03FF, quietNan = 0x7E00;
constexpr float smallestOverflow = 65520; // half-way between the largest half and the next power of two

// With a zero exponent field there is no leading one, and the mantissa counts steps of 2^-24.
// Otherwise 1024 is added: 0x3C00 has exponent 15 and mantissa 0, so it gives 1024 * 2^-10 = 1.
float computeFloat (tl_fp16_t half)
{
    const int exponent = (half & exponentMask) >> mantissaBits;
    const int mantissa = half & mantissaMask;
    float magnitude;

    if ((half & exponentMask) == exponentMask)
        magnitude = mantissa == 0 ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
    else if (exponent == 0)
        magnitude = std::ldexp (static_cast<float> (mantissa), lowestExponent - mantissaBits);
    else
        magnitude =
            std::ldexp (static_cast<float> (mantissa + (1 << mantissaBits)), exponent - exponentBias - mantissaBits);

    return std::copysign (magnitude, (half & signBit) != 0 ? -1.0f : 1.0f);
}
} // namespace

tl_half_tables::tl_half_tables()
{
    for (std::size_t bits = 0; bits < size; ++bits)
    {
        // Calling tl_fp16_to_fp32 here would re-enter the initialization of the static tables.
        const float value = to_float[bits] = computeFloat (static_cast<tl_fp16_t> (bits));
        gelu[bits] = tl_fp32_to_fp16 (tl_gelu_f32 (value));
        gelu_quick[bits] = tl_fp32_to_fp16 (tl_gelu_quick_f32 (value));
        silu[bits] = tl_fp32_to_fp16 (tl_silu_f32 (value));
        exp[bits] = tl_fp32_to_fp16 (std::exp (value));
    }
}

tl_fp16_t tl_fp32_to_fp16 (float value)
{
    constexpr int floatMantissaBits = 23, floatBias = 127;

    const tl_fp16_t sign = std::signbit (value) ? signBit : 0;
    const float magnitude = std::abs (value);

    // The test is negated so that NaN, which fails every comparison, also takes this branch.
    if (! (magnitude < smallestOverflow))
        return sign | (std::isnan (value) ? quietNan : exponentMask);

    // Adding a float whose last place is the half's last place makes the processor round; the steps added to that
    // float's mantissa are then the half's mantissa with its leading one, and a carry raises the exponent.
    const int exponent = std::max ((std::bit_cast<int> (magnitude) >> floatMantissaBits) - floatBias, lowestExponent);
    // For 1.0 the exponent is 0 and the rounder is 2^13, whose last place is 2^-10. The sum is
    // 1024 steps on, and (14 << 10) + 1024 = 0x3C00.
    const int rounder = (exponent + floatMantissaBits - mantissaBits + floatBias) << floatMantissaBits;
    const int steps = std::bit_cast<int> (magnitude + std::bit_cast<float> (rounder)) - rounder;
    return static_cast<tl_fp16_t> (sign | (((exponent - lowestExponent) << mantissaBits) + steps));
}

void tl_fp16_to_fp32_row (const tl_fp16_t* x, float* y, std::int64_t n)
{
    std::transform (x, x + n, y, tl_fp16_to_fp32);
}

void tl_fp32_to_fp16_row (const float* x, tl_fp16_t* y, std::int64_t n)
{
    std::transform (x, x + n, y, tl_fp32_to_fp16);
}
