#pragma once

#include "halden/dsp/resampling/FIRResamplingWrapper.h"

namespace Halden
{
/** Runs a processor at its own rate divided by the factor, which starts at its maximum. */
template <typename T, int kernelChannels = 1>
class FFTConvolutionFIRUndersamplerWrapper : public FIRResamplingWrapper<T>
{
public:
    FFTConvolutionFIRUndersamplerWrapper (int largestFactor, const FIRFilterDescriptor& filters, float sampleRate)
        : FIRResamplingWrapper<T> (FIRResamplingWrapper<T>::Direction::innerRateIsLower, largestFactor, filters,
                                   sampleRate)
    {
    }

    void setUndersamplingFactor (int newFactor) { this->setFactor (newFactor); }
};
} // namespace Halden
