/*
 * Hands each call to one double-precision RealTransform, which widens float samples on the way in
 * and rounds results back to float. The transforms use the tables and work area that setSize
 * prepares, so it has to run first.
 */
#include "halden/dsp/spectral/RealFFTProcessor.h"

namespace Halden
{
void RealFFTProcessor::setSize (std::size_t newSize)
{
    transform.setSize (newSize);
}

void RealFFTProcessor::performRealForwardSplit (const double* input, double* re, double* im)
{
    transform.forwardSplit (input, re, im);
}

void RealFFTProcessor::performRealForwardPacked (const double* input, double* packed)
{
    transform.forwardPacked (input, packed);
}

void RealFFTProcessor::performRealForwardInPlace (double* buffer)
{
    // Input and output may coincide because the samples are copied into the transform's work area
    // before any bin is written. The buffer needs n + 2 values.
    performRealForwardPacked (buffer, buffer);
}

void RealFFTProcessor::performRealForwardSplit (const float* input, float* re, float* im)
{
    transform.forwardSplit (input, re, im);
}

void RealFFTProcessor::performRealForwardPacked (const float* input, float* packed)
{
    transform.forwardPacked (input, packed);
}

void RealFFTProcessor::performRealForwardInPlace (float* buffer)
{
    performRealForwardPacked (buffer, buffer);
}

void RealFFTProcessor::performRealInverseSplit (double* output, const double* re, const double* im)
{
    transform.inverseSplit (output, re, im);
}

void RealFFTProcessor::performRealInverseSplit (float* output, const float* re, const float* im)
{
    transform.inverseSplit (output, re, im);
}

void RealFFTProcessor::performRealInverseFloat (float* buffer)
{
    // Entries n and n + 1 keep the spectrum's last bin.
    transform.inversePacked (buffer, buffer);
}
} // namespace Halden
