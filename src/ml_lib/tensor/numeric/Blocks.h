/*
 * Packs rows of floats into blocks of 32 small integers and unpacks or multiplies such rows. The
 * row routines are templates over the block type, and traits that look at its fields m, qh and qs
 * select the steps at compile time. Both dequantize and dot rely on levelsOf to undo the packing.
 * The second row of a dot product must be in the format that PartnerOf gives for the first, with a
 * byte for each level.
 */
#pragma once

#include "ml_lib/tensor/numeric/Half.h"

#include <algorithm>
#include <cmath>
#include <numeric>

// The quantized formats. A block holds 32 elements as whole numbers, its levels; an element is level * d + m.
namespace tl_blocks
{
constexpr int blockSize = 32, halfBlock = blockSize / 2;
using Levels = std::array<int, blockSize>;

/** The low four bits of each level: the block's first half in the low nibbles. */
using Nibbles = std::array<std::uint8_t, halfBlock>;
using FifthBits = std::array<std::uint8_t, blockSize / 8>;
using SignedBytes = std::array<std::int8_t, blockSize>;

struct B4S
{
    tl_fp16_t d;
    Nibbles qs;
};

struct B4M
{
    tl_fp16_t d, m;
    Nibbles qs;
};

struct B5S
{
    tl_fp16_t d;
    FifthBits qh;
    Nibbles qs;
};

struct B5M
{
    tl_fp16_t d, m;
    FifthBits qh;
    Nibbles qs;
};

struct B8S
{
    tl_fp16_t d;
    SignedBytes qs;
};

/** Only the partner of the formats with a minimum in dot products, which need s, the sum of its elements. */
struct B8P
{
    float d, s;
    SignedBytes qs;
};

// Rows are raw memory cast to blocks, so padding would change the stride and the stored layout.
// B5M, for example, is 2 + 2 + 4 + 16 = 24 bytes.
static_assert (sizeof (B4S) == 18 && sizeof (B4M) == 20 && sizeof (B5S) == 22 && sizeof (B5M) == 24);
static_assert (sizeof (B8S) == 34 && sizeof (B8P) == 40);

// The mere presence of a field m switches a format to codes that count up from the minimum.
template <typename Block>
constexpr bool hasMinimum = requires
{
    &Block::m;
};

template <typename Block>
constexpr bool hasFifthBits = requires
{
    &Block::qh;
};

template <typename Block>
constexpr bool hasBytes = std::is_same_v<decltype (Block::qs), SignedBytes>;

template <typename Block>
constexpr int numCodes = hasFifthBits<Block> ? 32 : 16;

/** The code that stands for level 0. */
template <typename Block>
constexpr int zeroCode = hasMinimum<Block> ? 0 : numCodes<Block> / 2;

template <typename Block>
using PartnerOf = std::conditional_t<hasMinimum<Block>, B8P, B8S>;

template <typename Block>
Levels levelsOf (const Block& block)
{
    Levels levels;

    for (int j = 0; j < blockSize; ++j)
    {
        if constexpr (hasBytes<Block>)
            levels[j] = block.qs[j];
        else
            levels[j] = (j < halfBlock ? block.qs[j] & 0xF : block.qs[j - halfBlock] >> 4) - zeroCode<Block>;

        // The fifth bit is worth 16 and sits in bit j % 8 of byte j / 8; for j = 10 that is bit 2
        // of byte 1.
        if constexpr (hasFifthBits<Block>)
            levels[j] += (block.qh[j / 8] >> j % 8 & 1) << 4;
    }

    return levels;
}

// A block of zeros has d = 0. An inverse of 0 then gives every element level 0, where a division
// would give NaN.
inline float inverseOf (float d)
{
    return d != 0 ? 1 / d : 0;
}

/** The first of the values with the largest magnitude. */
inline float peakOf (const float* x)
{
    return *std::max_element (x, x + blockSize, [] (float a, float b) { return std::abs (a) < std::abs (b); });
}

template <typename Block>
Block quantizeToBytes (const float* x)
{
    constexpr float largestLevel = 127;
    // The peak maps to 127 or -127: a peak of 254 gives d = 2, and an element of 5 becomes 2.5,
    // which lround takes to 3.
    const float d = std::abs (peakOf (x)) / largestLevel, id = inverseOf (d);
    Block block { tl_from_float<decltype (Block::d)> (d) };

    for (int j = 0; j < blockSize; ++j)
        block.qs[j] = static_cast<std::int8_t> (std::lround (x[j] * id));

    // The sum is taken over the rounded levels, not over x, so it matches what the block really
    // holds.
    if constexpr (std::is_same_v<Block, B8P>)
        block.s = d * static_cast<float> (std::accumulate (block.qs.begin(), block.qs.end(), 0));

    return block;
}

template <typename Block>
Block quantizeToNibbles (const float* x)
{
    constexpr int largestCode = numCodes<Block> - 1;
    // The codes are or-ed in below, so the bytes must start at zero.
    Block block {};
    float d = 0, minimum = 0;

    if constexpr (hasMinimum<Block>)
    {
        minimum = *std::min_element (x, x + blockSize);
        // From -1 to 2 in 15 steps, d is 0.2, and an element of 0 gets code 5.
        d = (*std::max_element (x, x + blockSize) - minimum) / largestCode;
        block.m = tl_fp32_to_fp16 (minimum);
    }
    else
    {
        // The signed peak lands on code 0, the end that has one level more. With 16 codes, a peak
        // of -4 gives d = 0.5 and a peak of 4 gives d = -0.5; both become level -8.
        d = peakOf (x) / -zeroCode<Block>;
    }

    block.d = tl_fp32_to_fp16 (d);
    const float id = inverseOf (d);

    for (int j = 0; j < blockSize; ++j)
    {
        // Adding 0.5 turns the cast's truncation into rounding. The limit is for an element
        // opposite the peak: with peak -4, an element of 4 gives 8 + 8.5 = 16.5, so code 16, which
        // needs a fifth bit and is cut to 15.
        const int code = std::min (largestCode, static_cast<int> ((x[j] - minimum) * id + (zeroCode<Block> + 0.5f)));
        block.qs[j % halfBlock] |= (code & 0xF) << (j < halfBlock ? 0 : 4);

        if constexpr (hasFifthBits<Block>)
            block.qh[j / 8] |= (code >> 4) << j % 8;
    }

    return block;
}

// The routines for a row. Elements after its last whole block are ignored.
template <typename Block>
void quantize (const float* source, void* destination, std::int64_t count)
{
    auto* blocks = static_cast<Block*> (destination);

    for (std::int64_t i = 0; i < count / blockSize; ++i)
    {
        if constexpr (hasBytes<Block>)
            blocks[i] = quantizeToBytes<Block> (source + i * blockSize);
        else
            blocks[i] = quantizeToNibbles<Block> (source + i * blockSize);
    }
}

template <typename Block>
void dequantize (const void* source, float* destination, std::int64_t count)
{
    for (std::int64_t i = 0; i < count / blockSize; ++i)
    {
        const auto& block = static_cast<const Block*> (source)[i];
        const float d = tl_to_float (block.d);
        float minimum = 0;

        if constexpr (hasMinimum<Block>)
            minimum = tl_to_float (block.m);

        for (const int level : levelsOf (block))
            *destination++ = static_cast<float> (level) * d + minimum;
    }
}

template <typename Block>
void dot (std::int64_t count, float* result, const void* row, const void* partnerRow)
{
    float sum = 0;

    for (std::int64_t i = 0; i < count / blockSize; ++i)
    {
        const auto& x = static_cast<const Block*> (row)[i];
        const auto& y = static_cast<const PartnerOf<Block>*> (partnerRow)[i];
        const auto levels = levelsOf (x);
        // An int is wide enough: 32 products of bytes come to at most 32 * 128 * 128 = 524288.
        const int products = std::inner_product (levels.begin(), levels.end(), y.qs.begin(), 0);
        sum += tl_to_float (x.d) * tl_to_float (y.d) * static_cast<float> (products);

        // Expanding (level * d + m) * y leaves m times the sum of y's elements, which y.s already
        // holds.
        if constexpr (hasMinimum<Block>)
            sum += tl_to_float (x.m) * y.s;
    }

    *result = sum;
}
} // namespace tl_blocks
