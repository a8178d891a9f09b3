#pragma once

#include "halden/dsp/spectral/BaseFFTProcessor.h"
#include "halden/dsp/spectral/RealTransform.h"

namespace Halden
{
/** The real FFT, computed in double precision for both sample types through a complex FFT of half the size.
    Only setSize allocates. An instance has one work area, so it serves one thread at a time.
*/
class RealFFTProcessor final : public BaseFFTProcessor
{
public:
    RealFFTProcessor() = default;
    explicit RealFFTProcessor (std::size_t initialSize) { setSize (initialSize); }

    void setSize (std::size_t newSize) override;
    std::size_t getSize() const { return transform.getSize(); }

    void performRealForwardSplit (const double* input, double* re, double* im) override;
    void performRealForwardPacked (const double* input, double* packed) override;
    void performRealForwardInPlace (double* buffer) override;

    void performRealForwardSplit (const float* input, float* re, float* im) override;
    void performRealForwardPacked (const float* input, float* packed) override;
    void performRealForwardInPlace (float* buffer) override;

    void performRealInverseSplit (double* output, const double* re, const double* im) override;
    void performRealInverseSplit (float* output, const float* re, const float* im) override;

    /** Replaces a packed spectrum by its signal, which fills the first n entries. */
    void performRealInverseFloat (float* buffer);

private:
    RealTransform<double> transform;
};
} // namespace Halden
