#pragma once

namespace Halden
{
/** destination[i] = source[i], rounded to the nearest float where it narrows. The arrays must not overlap. */
void convertSamples (const double* source, float* destination, int numSamples);
void convertSamples (const float* source, double* destination, int numSamples);

/** destination[i] = source[i] rounded to the nearest float and widened again: what a trip through a float buffer gives.
    The arrays may be one and the same, but must not otherwise overlap. */
void roundThroughFloat (const double* source, double* destination, int numSamples);
} // namespace Halden
