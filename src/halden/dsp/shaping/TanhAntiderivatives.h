#pragma once

#include <cstddef>

/** log cosh x, the first antiderivative of tanh. Overflows below about -354. */
void logCoshBlock (const float* input, std::size_t count, double* output);

/** The antiderivative of log cosh x that is zero at zero. Overflows below about -354. */
void tanhSecondAntiderivativeBlock (const float* input, std::size_t count, double* output);
