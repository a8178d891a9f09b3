/*
 * Evaluates the tanh approximation for single values and for blocks. A block goes through the AVX2
 * path in groups of eight where the processor has it, and the scalar function finishes the rest.
 */
#include "ml_lib/runtime/kernels/FastTanh.h"

#include "ml_lib/runtime/kernels/FastTanhAvx2.h"

#include <algorithm>

namespace
{
/** Returns how many values it did: the whole groups of eight. */
KORVEX_TARGET_AVX2 std::size_t fastTanhGroups (const float* source, std::size_t count, float* destination)
{
    std::size_t i = 0;

    for (; i + 8 <= count; i += 8)
        _mm256_storeu_ps (destination + i, fastTanhAvx2 (_mm256_loadu_ps (source + i)));

    return i;
}
} // namespace

float fastTanh (float x)
{
    x = std::clamp (x, -FastTanh::limit, FastTanh::limit);
    const float square = x * x;

    float p = FastTanh::numerator[0];
    // The denominator's leading coefficient of 1 is not stored, so q starts from square itself.
    float q = square + FastTanh::denominator[0];

    for (int i = 1; i < 4; ++i)
    {
        p = p * square + FastTanh::numerator[i];
        q = q * square + FastTanh::denominator[i];
    }

    return x * p / q;
}

void fastTanhBlock (const float* source, std::size_t count, float* destination)
{
    const auto done = platform::hasAvx2() ? fastTanhGroups (source, count, destination) : 0;

    // With AVX2, 19 values leave 16 to 18 for this loop; without it, done is 0.
    for (auto i = done; i < count; ++i)
        destination[i] = fastTanh (source[i]);
}
