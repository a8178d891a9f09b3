#pragma once

#include <emmintrin.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace Halden
{
/** The exponentials of two doubles at or below zero, in the lanes of a vector, for a loop that waits on each one: a
    short chain of operations on a table of 256 powers of two, and no call. Each is within 2e-13 of the exact value, so
    rounded to float it is the nearest float unless the exact value lies that close to halfway between two. The same
    bits on every processor: the table is made of square roots and products, which round alike everywhere, and the
    steps are plain products and sums, as long as the caller is built for every x86-64 processor (one built with fused
    multiply-adds may fuse them). Below -150 it gives exp (-150), and a not-a-number gives a number.
*/
class ExpPair
{
public:
    static __m128d of (__m128d x)
    {
        // x / (ln 2 / 256) = k + r, with k whole and r at most a half either way; adding 1.5 2^52 rounds to k and
        // leaves it in the low bits, whose last 8 pick 2^(k mod 256 / 256) and whose rest the power of two that it is
        // scaled by.
        const auto shifter = _mm_set1_pd (6755399441055744.0);
        const auto limited = _mm_min_pd (_mm_max_pd (x, _mm_set1_pd (lowest)), _mm_setzero_pd());
        const auto t = _mm_mul_pd (limited, _mm_set1_pd (steps / std::numbers::ln2));
        const auto shifted = _mm_add_pd (t, shifter);
        const auto r = _mm_sub_pd (t, _mm_sub_pd (shifted, shifter));

        const auto bits = _mm_castpd_si128 (shifted);
        const auto first = static_cast<std::uint64_t> (_mm_cvtsi128_si64 (bits)) % steps;
        const auto second = static_cast<std::uint64_t> (_mm_cvtsi128_si64 (_mm_unpackhi_epi64 (bits, bits))) % steps;
        const auto scale = _mm_add_epi64 (_mm_castpd_si128 (_mm_set_pd (powers[second], powers[first])),
                                          _mm_slli_epi64 (_mm_srli_epi64 (bits, 8), 52));

        // exp (r ln 2 / 256) by its series to the cube, within 1.4e-13; the two halves side by side.
        const auto c1 = _mm_set1_pd (step), c2 = _mm_set1_pd (step * step / 2),
                   c3 = _mm_set1_pd (step * step * step / 6);
        const auto low = _mm_add_pd (_mm_set1_pd (1.0), _mm_mul_pd (c1, r));
        const auto high = _mm_mul_pd (_mm_mul_pd (r, r), _mm_add_pd (c2, _mm_mul_pd (c3, r)));
        return _mm_mul_pd (_mm_castsi128_pd (scale), _mm_add_pd (low, high));
    }

private:
    static constexpr int steps = 256;
    static constexpr double step = std::numbers::ln2 / steps, lowest = -150.0;

    /** 2^(j / 256): 2^(2^-m) by m square roots of 2, multiplied together by the bits of j. */
    static std::array<double, steps> makePowers()
    {
        std::array<double, steps> table {};
        std::array<double, 8> roots {};
        double root = 2.0;

        for (auto& bitRoot : roots)
            bitRoot = root = std::sqrt (root);

        table[0] = 1.0;

        for (std::size_t j = 1; j < table.size(); ++j)
        {
            std::size_t highest = 7;

            while ((j >> highest) == 0)
                --highest;

            table[j] = table[j - (std::size_t { 1 } << highest)] * roots[7 - highest];
        }

        return table;
    }

    static inline const std::array<double, steps> powers = makePowers();
};
} // namespace Halden
