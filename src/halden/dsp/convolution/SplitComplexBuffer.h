#pragma once

#include "halden/dsp/AlignedSampleBuffer.h"

#include <algorithm>

namespace Halden
{
/** A row of spectra in split form, one after the other in memory. Each is padded with zero bins to whole vectors. */
template <typename T>
class SplitComplexBuffer
{
public:
    /** Allocates; all values become zero. */
    void setSize (int spectrumCount, int binCount)
    {
        paddedBins = (binCount + binsPerVector - 1) / binsPerVector * binsPerVector;
        values.assign (offsetOf (spectrumCount), T {});
    }

    void clear() { std::ranges::fill (values, T {}); }

    int getPaddedBinCount() const { return paddedBins; }

    T* re (int spectrum = 0) { return values.data() + offsetOf (spectrum); }
    T* im (int spectrum = 0) { return re (spectrum) + paddedBins; }
    const T* re (int spectrum = 0) const { return values.data() + offsetOf (spectrum); }
    const T* im (int spectrum = 0) const { return re (spectrum) + paddedBins; }

private:
    static constexpr int binsPerVector = 8;

    std::size_t offsetOf (int spectrum) const
    {
        return 2 * static_cast<std::size_t> (spectrum) * static_cast<std::size_t> (paddedBins);
    }

    int paddedBins = 0;
    AlignedVector<T> values;
};
} // namespace Halden
