#pragma once

#include <cstddef>

namespace Halden
{
/** Fourier transforms of n real samples, n a power of two from 2 up. A spectrum has n / 2 + 1 bins, in one of two
   forms:

    - split: an array of real and one of imaginary parts, with the usual sign;
    - packed: n + 2 interleaved values, the imaginary parts with the opposite sign.

    A forward transform followed by an inverse one returns the input.
*/
class BaseFFTProcessor
{
public:
    virtual ~BaseFFTProcessor() = default;

    virtual void setSize (std::size_t newSize) = 0;

    virtual void performRealForwardSplit (const double* input, double* re, double* im) = 0;
    virtual void performRealForwardPacked (const double* input, double* packed) = 0;
    virtual void performRealForwardInPlace (double* buffer) = 0;

    virtual void performRealForwardSplit (const float* input, float* re, float* im) = 0;
    virtual void performRealForwardPacked (const float* input, float* packed) = 0;
    virtual void performRealForwardInPlace (float* buffer) = 0;

    virtual void performRealInverseSplit (double* output, const double* re, const double* im) = 0;
    virtual void performRealInverseSplit (float* output, const float* re, const float* im) = 0;
};
} // namespace Halden
