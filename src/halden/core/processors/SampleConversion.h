#pragma once

namespace Halden
{
/** destination[i] = source[i], rounded to the nearest float where it narrows. The arrays must not overlap. */
void convertSamples (const double* source, float* destination, int numSamples);
void convertSamples (const float* source, double* destination, int numSamples);
} // namespace Halden
