#pragma once

#include "halden/dsp/AlignedSampleBuffer.h"

namespace Halden
{
/** The complex transform inside RealFFTProcessor: a radix-4 Stockham FFT on split arrays, which needs no
    reordering pass and vectorises in every stage. Only setSize allocates.
*/
class ComplexFFT
{
public:
    struct Split
    {
        double* re;
        double* im;

        /** Exchanging the parts before and after a forward transform gives the (unscaled) inverse one. */
        Split swapped() const { return { im, re }; }
    };

    void setSize (int powerOfTwo);

    /** Where the input goes. Each array has one entry to spare after the last value. */
    Split getInput() { return { array (0), array (1) }; }

    /** Transforms the input, destroying it, and tells where the result is (with a spare entry too). */
    Split forward();

    /** As forward, in the other direction and larger by the size. */
    Split inverse();

private:
    double* array (int index) { return work.data() + index * arrayStride; }
    Split getScratch() { return { array (2), array (3) }; }
    Split transform (Split data, Split scratch) const;

    int size = 0;
    std::ptrdiff_t arrayStride = 0;
    AlignedVector<double> work, twiddles;
};
} // namespace Halden
