#pragma once

#include "halden/dsp/resampling/FIRResamplingWrapper.h"

namespace Halden
{
/** Runs a processor at its own rate multiplied by the factor, which starts at its maximum. */
template <typename T, int kernelChannels = 1>
class FFTConvolutionFIROversamplerWrapper : public FIRResamplingWrapper<T>
{
public:
    FFTConvolutionFIROversamplerWrapper (int largestFactor, const FIRFilterDescriptor& filters, float sampleRate)
        : FIRResamplingWrapper<T> (FIRResamplingWrapper<T>::Direction::innerRateIsHigher, largestFactor, filters,
                                   sampleRate)
    {
    }

    void setOversamplingFactor (int newFactor) { this->setFactor (newFactor); }
};
} // namespace Halden
