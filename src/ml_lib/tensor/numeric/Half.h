#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

/** The bits of an IEEE 754 binary16 number. */
using tl_fp16_t = std::uint16_t;

/** Results for every half, indexed by its bits. */
struct tl_half_tables
{
    static constexpr std::size_t size = 1 << 16;

    tl_half_tables();

    std::array<float, size> to_float;
    std::array<tl_fp16_t, size> gelu, gelu_quick, silu, exp;
};

/** Built at the first call, and read without a lock. */
inline const tl_half_tables& tl_get_half_tables()
{
    static const tl_half_tables tables;
    return tables;
}

/** Rounds to the nearest half, ties to even. Too large gives infinity, and every NaN 0x7E00 with its sign. */
tl_fp16_t tl_fp32_to_fp16 (float value);

inline float tl_fp16_to_fp32 (tl_fp16_t half)
{
    return tl_get_half_tables().to_float[half];
}

void tl_fp16_to_fp32_row (const tl_fp16_t* x, float* y, std::int64_t n);
void tl_fp32_to_fp16_row (const float* x, tl_fp16_t* y, std::int64_t n);

/** For code that is written once for floats, halves and signed integers. */
template <typename Element>
float tl_to_float (Element element)
{
    if constexpr (std::is_same_v<Element, tl_fp16_t>)
        return tl_fp16_to_fp32 (element);
    else
        return static_cast<float> (element);
}

template <typename Element>
Element tl_from_float (float value)
{
    if constexpr (std::is_same_v<Element, tl_fp16_t>)
        return tl_fp32_to_fp16 (value);
    else if constexpr (std::is_integral_v<Element>)
        return static_cast<Element> (static_cast<std::int64_t> (value));
    else
        return value;
}
