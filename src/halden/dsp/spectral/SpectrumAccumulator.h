#pragma once

#include "halden/dsp/VectorOperations.h"
#include "halden/dsp/spectral/Accumulator.h"
#include "halden/dsp/spectral/RealFFTProcessor.h"
#include "halden/dsp/spectral/WindowFunctions.h"

namespace Halden
{
/** Averages the magnitude spectra of overlapping windowed frames. Only the constructor allocates. */
template <typename T>
class SpectrumAccumulator : public BufferedAccumulator<T, T*>
{
public:
    SpectrumAccumulator (int frameSize, int hopSize, WindowType windowType)
        : BufferedAccumulator<T, T*> (frameSize, hopSize),
          window (static_cast<std::size_t> (frameSize)),
          sums (window.size() + 2),
          work (sums.size()),
          fft (window.size())
    {
        fillWindow (window.data(), frameSize, windowType);
        scale = static_cast<T> (frameSize) / vectorSum (window.data(), frameSize);
    }

    /** How many values getResult writes: the frame size plus two. */
    int getResultSize() const { return static_cast<int> (sums.size()); }

    /** Writes a packed spectrum with the mean magnitudes as its real parts; zeros before the first frame. */
    void getResult (T* output) const override
    {
        const auto frames = static_cast<T> (std::max<std::uint64_t> (this->getFrameCount(), 1));
        vectorScaleCopy (1 / frames, sums.data(), output, getResultSize());
    }

private:
    void process (const T* samples, int count) override
    {
        vectorMultiply (work.data(), samples, window.data(), count);
        fft.performRealForwardInPlace (work.data());
        vectorScale (scale, work.data(), getResultSize());

        for (std::size_t i = 0; i < sums.size(); i += 2)
            sums[i] += std::sqrt (work[i] * work[i] + work[i + 1] * work[i + 1]);
    }

    void onReset() override { std::ranges::fill (sums, T {}); }

    std::vector<T> window, sums, work;
    RealFFTProcessor fft;
    T scale = 1; // undoes the window's mean, so that a sinusoid keeps its level
};
} // namespace Halden
