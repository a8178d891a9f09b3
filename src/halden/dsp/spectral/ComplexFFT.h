#pragma once

#include "halden/dsp/AlignedSampleBuffer.h"

namespace Halden
{
/** The real and imaginary parts of a complex sequence, in two arrays. */
template <typename T>
struct SplitArrays
{
    T* re;
    T* im;

    /** Exchanging the parts before and after a forward transform gives the (unscaled) inverse one. */
    SplitArrays swapped() const { return { im, re }; }
};

/** The complex transform inside the real ones: a radix-4 Stockham FFT on split arrays of T, which needs no
    reordering pass and vectorises in every stage. Only setSize allocates.
*/
template <typename T>
class ComplexFFT
{
public:
    using Split = SplitArrays<T>;

    void setSize (int powerOfTwo);

    /** Where the input goes. Each array has one entry to spare after the last value. */
    Split getInput() { return { array (0), array (1) }; }

    /** Transforms the input, destroying it, and tells where the result is (with a spare entry too). */
    Split forward();

    /** As forward for an input whose second half is zeros, of which only the first half need be written. */
    Split forwardOfFirstHalf();

    /** As forward, in the other direction and larger by the size. */
    Split inverse();

private:
    T* array (int index) { return work.data() + index * arrayStride; }
    Split getScratch() { return { array (2), array (3) }; }
    Split transform (Split data, Split scratch, bool secondHalfIsZero) const;

    int size = 0;
    std::ptrdiff_t arrayStride = 0;
    AlignedVector<T> work, twiddles;
};

extern template class ComplexFFT<float>;
extern template class ComplexFFT<double>;
} // namespace Halden
