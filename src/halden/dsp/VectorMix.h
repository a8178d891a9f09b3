#pragma once

namespace Halden
{
/** out = gainA * a + gainB * b, each product rounded and then added, as vectorMix does it: the same samples, a vector
    register at a time where the processor has AVX. The output may be either input. */
void vectorMixFastest (float gainA, float gainB, const float* a, const float* b, float* out, int n);
void vectorMixFastest (double gainA, double gainB, const double* a, const double* b, double* out, int n);

/** The same mix of floats, each sum widened to double as it is written. */
void vectorMixFastest (float gainA, float gainB, const float* a, const float* b, double* out, int n);
} // namespace Halden
