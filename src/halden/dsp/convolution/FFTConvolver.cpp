#include "halden/dsp/convolution/FFTConvolver.h"

#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/VectorOperations.h"

namespace Halden
{
namespace
{
constexpr int shortestTrimmedKernel = 64;
}

template <typename T, int channels, typename Precision>
FFTConvolver<T, channels, Precision>::FFTConvolver()
    : FFTConvolver (unitImpulse<T>.data(), static_cast<int> (unitImpulse<T>.size()), defaultBlockSize)
{
}

template <typename T, int channels, typename Precision>
FFTConvolver<T, channels, Precision>::FFTConvolver (const T* initialKernel, int length, int initialBlockSize,
                                                    T trimThreshold)
{
    setKernelAndBlockSize (initialKernel, length, initialBlockSize, trimThreshold);
}

template <typename T, int channels, typename Precision>
FFTConvolver<T, channels, Precision>::FFTConvolver (const FFTConvolver& other)
    : FFTConvolver (other.kernel.data(), other.getKernelLength(), other.blockSize)
{
}

template <typename T, int channels, typename Precision>
FFTConvolver<T, channels, Precision>& FFTConvolver<T, channels, Precision>::operator= (const FFTConvolver& other)
{
    if (this != &other)
        setKernelAndBlockSize (other.kernel.data(), other.getKernelLength(), other.blockSize);

    return *this;
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setKernelAndBlockSize (const T* newKernel, int length, int newBlockSize,
                                                                  T trimThreshold)
{
    setBlockSize (newBlockSize, Repartition::later);
    setKernel (newKernel, length, trimThreshold, Repartition::now);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setBlockSize (int newBlockSize, Repartition repartition)
{
    blockSize = powerOfTwoAtLeast (newBlockSize);

    if (repartition == Repartition::now)
        partitionKernel();
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setKernel (const T* newKernel, int length, T trimThreshold,
                                                      Repartition repartition)
{
    while (length > shortestTrimmedKernel && std::abs (newKernel[length - 1]) < std::abs (trimThreshold))
        --length;

    kernel = std::vector<T> (newKernel, newKernel + length);

    if (repartition == Repartition::now)
        partitionKernel();
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::partitionKernel()
{
    const auto fftSize = 2 * static_cast<std::size_t> (blockSize);
    const int bins = blockSize + 1;

    // An empty kernel gets one segment of zeros, and so gives silence.
    segmentCount = std::max (1, (getKernelLength() + blockSize - 1) / blockSize);

    fft.setSize (fftSize);
    inputSpectra.setSize (segmentCount, bins);
    kernelSpectra.setSize (segmentCount, bins);
    accumulator.setSize (1, bins);
    product.setSize (1, bins);
    paddedInput.resize (fftSize);
    staging.resize (fftSize);
    overlap.resize (fftSize / 2);

    for (int segment = 0; segment < segmentCount; ++segment)
        transformKernelSegment (segment);

    reset();
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::updateKernelValues (const T* values)
{
    for (int segment = 0; segment < segmentCount; ++segment)
        updateKernelSegment (values, segment);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::updateKernelSegment (const T* values, int segment)
{
    if (segment < 0 || segment >= segmentCount)
        return;

    const int start = segment * blockSize;
    std::copy_n (values + start, std::min (blockSize, getKernelLength() - start), kernel.begin() + start);
    transformKernelSegment (segment);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::process (const T* input, T* output, int n)
{
    for (int done = 0; done < n;)
    {
        const int count = std::min (n - done, blockSize - fillPosition);
        takeInput (input + done, count);
        giveOutput (output + done, count);
        done += count;
    }
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::beginBlock (const T* input)
{
    takeInput (input, blockSize);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::accumulateUpTo (int endSegment)
{
    const int end = std::min (endSegment, segmentCount);

    // The inputs lie in a ring: those of the kernel's segments from wrap on start again at its beginning.
    const int wrap = segmentCount - currentSegment;

    if (nextToAccumulate < std::min (end, wrap))
        addProducts (accumulator, accumulator, nextToAccumulate, std::min (end, wrap));

    if (std::max (nextToAccumulate, wrap) < end)
        addProducts (accumulator, accumulator, std::max (nextToAccumulate, wrap), end);

    nextToAccumulate = std::max (nextToAccumulate, end);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::finishBlock (T* output)
{
    giveOutput (output, blockSize);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::processBlockTransformedBy (const FFTConvolver& other, T* output)
{
    // The other one has moved on to its next segment of the ring: the completed block's is the one before.
    const int completed = other.currentSegment + 1 == other.segmentCount ? 0 : other.currentSegment + 1;
    const T* spectrum = other.inputSpectra.re (completed);
    std::copy_n (spectrum, 2 * inputSpectra.getPaddedBinCount(), inputSpectra.re (currentSegment));
    giveOutput (output, blockSize);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::reset()
{
    inputSpectra.clear();
    accumulator.clear();
    std::ranges::fill (paddedInput, T {});
    std::ranges::fill (overlap, T {});
    currentSegment = 0;
    nextToAccumulate = 1;
    fillPosition = 0;
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::transformKernelSegment (int segment)
{
    const int start = segment * blockSize;
    const int count = std::min (blockSize, getKernelLength() - start);
    std::fill (std::copy_n (kernel.begin() + start, count, staging.begin()), staging.end(), T {});
    fft.forwardSplit (staging.data(), kernelSpectra.re (segment), kernelSpectra.im (segment));
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::addProducts (SplitComplexBuffer<T>& sum, const SplitComplexBuffer<T>& start,
                                                        int firstSegment, int endSegment)
{
    int past = currentSegment + firstSegment;

    if (past >= segmentCount)
        past -= segmentCount;

    const int bins = sum.getPaddedBinCount();
    complexMultiplyAddRun (sum.re(), sum.im(), start.re(), start.im(), kernelSpectra.re (firstSegment),
                           inputSpectra.re (past), bins, endSegment - firstSegment, bins,
                           2 * static_cast<std::ptrdiff_t> (bins));
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::takeInput (const T* input, int count)
{
    // The block is transformed again each time it grows: that is what spares the latency.
    std::copy_n (input, count, paddedInput.begin() + fillPosition);
    fft.forwardSplit (paddedInput.data(), inputSpectra.re (currentSegment), inputSpectra.im (currentSegment));
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::giveOutput (T* output, int count)
{
    accumulateUpTo (segmentCount);
    addProducts (product, accumulator, 0, 1);
    fft.inverseSplit (staging.data(), product.re(), product.im());
    addVectors (output, staging.data() + fillPosition, overlap.data() + fillPosition, count);
    fillPosition += count;

    if (fillPosition < blockSize)
        return;

    std::copy_n (staging.begin() + blockSize, blockSize, overlap.begin());
    std::fill_n (paddedInput.begin(), blockSize, T {});
    accumulator.clear();
    currentSegment = (currentSegment == 0 ? segmentCount : currentSegment) - 1;
    nextToAccumulate = 1;
    fillPosition = 0;
}

template class FFTConvolver<float, 1>;
template class FFTConvolver<double, 1>;
template class FFTConvolver<float, 1, float>;
} // namespace Halden
