#pragma once

#include <cstddef>

/** The first and second antiderivatives of tanh, for layers that replace tanh (x) by differences of antiderivatives
    between neighbouring samples, which keeps the nonlinearity from aliasing. Both are odd up to rounding and work in
    double precision from single-precision input. Neither allocates. Below about -354 the exponential overflows and the
    result is infinite.
*/

/** log cosh (x). 0 gives about -5.5e-14, from the rounding of ln 2 inside. */
void logCoshBlock (const float* source, std::size_t count, double* destination);

/** The integral of log cosh from 0 to x. */
void tanhSecondAntiderivativeBlock (const float* source, std::size_t count, double* destination);
