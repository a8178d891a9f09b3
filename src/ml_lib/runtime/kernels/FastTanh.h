#pragma once

#include <cstddef>

/** The activation of every model: x P(x²) / Q(x²), flat beyond the limit. Coefficients run from the highest power. */
namespace FastTanh
{
constexpr float limit = 7.7539053f;
constexpr float numerator[] { 47.51771f, 12634.854f, 560564.6f, 4351839.5f };
constexpr float denominator[] { 1009.4534f, 102790.16f, 2011170.0f, 4351839.5f }; // after a leading 1
} // namespace FastTanh

/** Uses no fused multiply-adds, so it gives the same bits on every processor. */
float fastTanh (float x);

/** fastTanh of each value; works in place. */
void fastTanhBlock (const float* source, std::size_t count, float* destination);
