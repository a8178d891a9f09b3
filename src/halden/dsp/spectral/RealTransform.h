#pragma once

#include "halden/dsp/spectral/ComplexFFT.h"

#include <cstddef>

namespace Halden
{
/** The real FFT through a complex FFT of half the size, computed in the precision C for samples of type T (C is at
    least as precise as T). The spectrum forms are BaseFFTProcessor's. Only setSize allocates. An instance has one
    work area, so it serves one thread at a time.
*/
template <typename C>
class RealTransform
{
public:
    /** A power of two from 2 up. */
    void setSize (std::size_t newSize);
    std::size_t getSize() const { return size; }

    template <typename T>
    void forwardSplit (const T* input, T* re, T* im);

    /** forwardSplit of the first count samples of input followed by zeros, which input need not hold. */
    template <typename T>
    void forwardSplitPadded (const T* input, int count, T* re, T* im);

    template <typename T>
    void forwardPacked (const T* input, T* packed);

    template <typename T>
    void inverseSplit (T* output, const T* re, const T* im);

    /** inverseSplit for overlap-add in one pass: the signal's first half plus previous goes to output, and its second
        half to overlap, which may be previous itself. Each half has getSize() / 2 samples. */
    template <typename T>
    void inverseSplitOverlapping (T* output, const T* previous, T* overlap, const T* re, const T* im);

    template <typename T>
    void inversePacked (T* output, const T* packed);

private:
    std::size_t size = 0;
    ComplexFFT<C> halfSizeTransform;
    AlignedVector<C> cosines, sines, mirroredCosines, mirroredSines;
};

extern template class RealTransform<float>;
extern template class RealTransform<double>;
} // namespace Halden
