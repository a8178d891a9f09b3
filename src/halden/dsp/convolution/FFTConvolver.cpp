/*
 * Convolves a stream with a kernel cut into segments of one block, each kept as a spectrum. The
 * spectra of past input blocks lie in a ring; the accumulator sums the products of segments 1 and
 * up with them, and segment 0 times the current block is added last. The inverse transform's first
 * half plus the overlap is the output, and its second half becomes the next overlap. Short calls
 * can instead sum the first segment's taps directly on top of pastSum. Both ways share
 * paddedInput, the accumulator and the overlap, so they can alternate within a block, and
 * startNextBlock readies them for the next.
 */
#include "halden/dsp/convolution/FFTConvolver.h"

#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/VectorOperations.h"
#include "platform/Cpu.h"

#include <bit>
#include <cstdint>

namespace Halden
{
namespace
{
// Trimming stops at this length, and a kernel that is given shorter stays whole.
constexpr int shortestTrimmedKernel = 64;

// A forward and an inverse transform of twice the block size cost about as much as this many products in the time
// domain for each sample of the block and each doubling of its size (measured with AVX2).
constexpr std::int64_t productsPerTransformedSample = 3;

/** Output i is the sum of input[0 .. first + i] times the taps counted back from first + i, which reversed holds from
    its last element down; the taps lie at most reach back. Each dot product keeps 32 running sums. */
template <typename T>
KORVEX_INLINE void sumFirstTaps (const T* input, const T* reversed, int size, int reach, int first, int count,
                                 T* output)
{
    // The number of running sums is fixed, so the order of the additions does not depend on the
    // width of the processor's registers.
    constexpr int width = 32;

    for (int i = 0; i < count; ++i)
    {
        // With size 64, reach 20 and newest 30, oldest is 11 and n is 20: h starts at
        // reversed[44], which is tap 19, and ends at reversed[63], tap 0, against the newest
        // sample.
        const int newest = first + i, oldest = std::max (0, newest - reach + 1), n = newest - oldest + 1;
        const T* x = input + oldest;
        const T* h = reversed + (size - 1 - newest) + oldest;
        T sums[width] {};
        int k = 0;

        for (; k + width <= n; k += width)
            for (int j = 0; j < width; ++j)
                sums[j] += x[k + j] * h[k + j];

        // The fewer than 32 products left go one each to the first sums.
        for (int j = 0; k < n; ++k, ++j)
            sums[j] += x[k] * h[k];

        T sum = 0;

        for (const T part : sums)
            sum += part;

        // Added to what the output already holds: the caller puts the earlier blocks' part there
        // first.
        output[i] += sum;
    }
}

template <typename T>
KORVEX_TARGET_AVX2 void sumFirstTapsAvx2 (const T* input, const T* reversed, int size, int reach, int first, int count,
                                          T* output)
{
    sumFirstTaps (input, reversed, size, reach, first, count, output);
}

template <typename T>
void sumFirstTapsFastest (const T* input, const T* reversed, int size, int reach, int first, int count, T* output)
{
    if (platform::hasAvx2())
        sumFirstTapsAvx2 (input, reversed, size, reach, first, count, output);
    else
        sumFirstTaps (input, reversed, size, reach, first, count, output);
}
} // namespace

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

// Takes over the kernel and block size and builds the rest anew, so the copy starts without past
// input.
template <typename T, int channels, typename Precision>
FFTConvolver<T, channels, Precision>::FFTConvolver (const FFTConvolver& other)
    : FFTConvolver (other.kernel.data(), other.getKernelLength(), other.blockSize)
{
}

template <typename T, int channels, typename Precision>
FFTConvolver<T, channels, Precision>& FFTConvolver<T, channels, Precision>::operator= (const FFTConvolver& other)
{
    // Assigning an object to itself would otherwise clear its stream. The target keeps its own
    // setting for short calls.
    if (this != &other)
        setKernelAndBlockSize (other.kernel.data(), other.getKernelLength(), other.blockSize);

    return *this;
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setKernelAndBlockSize (const T* newKernel, int length, int newBlockSize,
                                                                  T trimThreshold)
{
    // The block size waits for the kernel, so that the buffers are sized and the segments
    // transformed only once.
    setBlockSize (newBlockSize, Repartition::later);
    setKernel (newKernel, length, trimThreshold, Repartition::now);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setBlockSize (int newBlockSize, Repartition repartition)
{
    // A size of 100 gives 128, and 0 gives 1. After Repartition::later the buffers still have the
    // old size, so partitionKernel must run before anything is processed.
    blockSize = powerOfTwoAtLeast (newBlockSize);

    if (repartition == Repartition::now)
        partitionKernel();
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setKernel (const T* newKernel, int length, T trimThreshold,
                                                      Repartition repartition)
{
    // Drops the quiet tail, sample by sample from the end. The comparison is strict, so a
    // threshold of zero trims nothing, and the threshold's sign does not matter.
    while (length > shortestTrimmedKernel && std::abs (newKernel[length - 1]) < std::abs (trimThreshold))
        --length;

    // The new vector is complete before the old one goes, so newKernel may point into the present
    // kernel.
    kernel = std::vector<T> (newKernel, newKernel + length);

    if (repartition == Repartition::now)
        partitionKernel();
}

// Rebuilds everything that depends on the block size or the kernel's length, then resets the
// stream. A kernel of 1000 taps in blocks of 256 gives (1000 + 255) / 256 = 4 segments, the last
// with 232 taps.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::partitionKernel()
{
    const auto fftSize = 2 * static_cast<std::size_t> (blockSize);
    const int bins = blockSize + 1;

    // An empty kernel gets one segment of zeros, and so gives silence.
    segmentCount = std::max (1, (getKernelLength() + blockSize - 1) / blockSize);

    // Twice the block size, because a block convolved with a segment is nearly two blocks long; a
    // shorter transform would wrap its end onto its start.
    fft.setSize (fftSize);
    inputSpectra.setSize (segmentCount, bins);
    kernelSpectra.setSize (segmentCount, bins);
    accumulator.setSize (1, bins);
    product.setSize (1, bins);
    // Two rows, because changeKernel looks back at most segmentCount + 1 blocks, two more than the
    // ring holds once the current block is in it.
    droppedInputs.setSize (2, bins);
    kernelChange.setSize (1, bins);
    changeProducts.setSize (3, bins);
    paddedInput.resize (fftSize);
    staging.resize (fftSize);
    overlap.resize (fftSize / 2);
    // Must come before the segments are transformed, as segment 0 also writes the reversed taps.
    sizeTimeDomainBuffers();

    for (int segment = 0; segment < segmentCount; ++segment)
        transformKernelSegment (segment);

    reset();
}

// May change in the middle of a block, as both ways leave the block's samples in paddedInput. It
// resizes buffers, so turning it on can allocate.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::setShortCallsInTimeDomain (bool shouldUseTimeDomain)
{
    if (shouldUseTimeDomain == shortCallsInTimeDomain)
        return;

    shortCallsInTimeDomain = shouldUseTimeDomain;
    sizeTimeDomainBuffers();
    // The resized pastSum no longer holds this block's values, so the next short call works them
    // out again.
    isPastSumReady = false;

    if (shortCallsInTimeDomain)
        reverseFirstTaps();
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::sizeTimeDomainBuffers()
{
    const auto size = shortCallsInTimeDomain ? static_cast<std::size_t> (blockSize) : 0;
    pastSum.resize (size);
    reversedFirstTaps.resize (size);
}

// Tap 0 always lands in the last element, where sumFirstTaps counts back from. With a block of 4
// and a kernel of two taps a and b, the buffer is 0, 0, b, a.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::reverseFirstTaps()
{
    const int count = std::min (blockSize, getKernelLength());
    const auto taps = std::fill_n (reversedFirstTaps.begin(), blockSize - count, T {});
    std::reverse_copy (kernel.begin(), kernel.begin() + count, taps);
}

// Changes the kernel's values without a break in the stream. The length stays, so values must hold
// getKernelLength() of them.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::updateKernelValues (const T* values)
{
    changeKernel (values, 0, segmentCount, nullptr, 0);
}

// Values is the start of the whole kernel, not of the segment, which is read from segment *
// blockSize on. A segment out of range is ignored.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::updateKernelSegment (const T* values, int segment)
{
    if (segment >= 0 && segment < segmentCount)
        changeKernel (values, segment, segment + 1, nullptr, 0);
}

// For a caller that has the last block's output in playing and has given out its first played
// samples: those stay, and the rest is mended to the new kernel.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::updateKernelValuesAhead (const T* values, T* playing, int played)
{
    changeKernel (values, 0, segmentCount, playing, played);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::updateKernelSegmentAhead (const T* values, int segment, T* playing,
                                                                     int played)
{
    if (segment >= 0 && segment < segmentCount)
        changeKernel (values, segment, segment + 1, playing, played);
}

// Sum 0 of changeProducts mends the accumulator, sum 1 the last block's result, and sum 2 the one
// before it, needed only with a block playing ahead.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::changeKernel (const T* values, int firstSegment, int endSegment, T* playing,
                                                         int played)
{
    // Every output sums each input block with each segment once. Those sums that are already made, or partly made,
    // took the old segment: the change of its spectrum times the same inputs mends them. The current block's sum in
    // the accumulator took the inputs of the blocks before it; the overlap, the second half of the last block's,
    // those of one block earlier; and a block that plays ahead also holds the first half of that one, and the
    // overlap of the one before, which took the inputs of two blocks earlier.
    const int bins = kernelChange.getPaddedBinCount();
    const auto addChangeTimes = [&] (int sum, int blocksBack)
    {
        // One row of the ring holds bins real values and then bins imaginary ones, hence the
        // offset of bins and the stride of twice that.
        complexMultiplyAddRun (changeProducts.re (sum), changeProducts.im (sum), changeProducts.re (sum),
                               changeProducts.im (sum), kernelChange.re(), getPastInput (blocksBack), bins, 1, bins,
                               2 * static_cast<std::ptrdiff_t> (bins));
    };

    changeProducts.clear();
    bool hasChanged = false;

    for (int segment = firstSegment; segment < endSegment; ++segment)
    {
        const int start = segment * blockSize, count = std::min (blockSize, getKernelLength() - start);

        // A segment that stays the same costs a comparison and no transform.
        if (std::equal (values + start, values + start + count, kernel.begin() + start))
            continue;

        hasChanged = true;
        // The old spectrum is kept before transformKernelSegment overwrites it; the loop below
        // turns it into new minus old. Copying 2 * bins values takes the imaginary parts along.
        std::copy_n (kernelSpectra.re (segment), 2 * bins, kernelChange.re());
        std::copy_n (values + start, count, kernel.begin() + start);
        transformKernelSegment (segment);

        for (int i = 0; i < 2 * bins; ++i)
            kernelChange.re()[i] = kernelSpectra.re (segment)[i] - kernelChange.re()[i];

        // Segments from nextToAccumulate on are not in the accumulator yet and will be added with
        // their new spectrum. Segment 0 never is, as it belongs to the current block's own
        // product.
        if (segment >= 1 && segment < nextToAccumulate)
            addChangeTimes (0, segment);

        addChangeTimes (1, segment + 1);

        if (playing != nullptr)
            addChangeTimes (2, segment + 2);
    }

    if (! hasChanged)
        return;

    // The accumulator takes its part as a spectrum, the rest is mended in time from the next sample on.
    addVectors (accumulator.re(), accumulator.re(), changeProducts.re (0), 2 * bins);
    // Samples already given out cannot be changed, so the mending starts at the next one. With a
    // block playing ahead that position lies in playing, and the overlap, still wholly to come, is
    // mended from 0.
    const int from = playing != nullptr ? played : fillPosition;
    const auto addFrom = [&] (T* target, const T* change, int first)
    {
        for (int i = first; i < blockSize; ++i)
            target[i] += change[i];
    };

    fft.inverseSplit (staging.data(), changeProducts.re (1), changeProducts.im (1));
    addFrom (overlap.data(), staging.data() + blockSize, playing != nullptr ? 0 : from);

    if (playing != nullptr)
    {
        // The first half of sum 1 belongs to the playing block itself. It has to be added before
        // the next inverse transform overwrites staging.
        addFrom (playing, staging.data(), from);
        fft.inverseSplit (staging.data(), changeProducts.re (2), changeProducts.im (2));
        addFrom (playing, staging.data() + blockSize, from);
    }
    else if (isPastSumReady)
    {
        // The past sum contains both the overlap and the accumulator's part, so it takes both
        // changes, the overlap's first, while staging still holds it.
        addFrom (pastSum.data(), staging.data() + blockSize, from);
        fft.inverseSplit (staging.data(), changeProducts.re (0), changeProducts.im (0));
        addFrom (pastSum.data(), staging.data(), from);
    }
}

// With 4 segments and the current block not yet in the ring, 4 blocks back is still in the current
// slot and 5 back is the newest dropped row. Once it is in, 4 back is that row and 5 back the
// other one.
template <typename T, int channels, typename Precision>
const T* FFTConvolver<T, channels, Precision>::getPastInput (int blocksBack) const
{
    if (blocksBack < segmentCount)
        return inputSpectra.re ((currentSegment + blocksBack) % segmentCount);

    // Until the current block is in the ring, its slot still holds the input of segmentCount blocks before.
    const int dropped = blocksBack - segmentCount - (isCurrentInRing ? 0 : 1);
    return dropped < 0 ? inputSpectra.re (currentSegment) : droppedInputs.re ((newestDropped + dropped) % 2);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::keepOldestInput()
{
    // Only the first write of a block replaces an old input. Later writes to the slot replace the
    // same block's shorter version, which must not count as dropped.
    if (isCurrentInRing)
        return;

    newestDropped = 1 - newestDropped;
    std::copy_n (inputSpectra.re (currentSegment), 2 * droppedInputs.getPaddedBinCount(),
                 droppedInputs.re (newestDropped));
    isCurrentInRing = true;
}

// Cuts the call at block boundaries and picks the way for each piece. Each piece's input is read
// before its output is written, so both may be the same array.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::process (const T* input, T* output, int n)
{
    for (int done = 0; done < n;)
    {
        // A count of blockSize is possible only when fillPosition is 0, so the whole-block branch
        // starts at a boundary.
        const int count = std::min (n - done, blockSize - fillPosition);

        if (isCheaperInTimeDomain (count))
        {
            processInTimeDomain (input + done, output + done, count);
        }
        else if (count == blockSize)
        {
            takeWholeBlock (input + done);
            giveWholeBlock (output + done);
        }
        else
        {
            takeInput (input + done, count);
            giveOutput (output + done, count);
        }

        done += count;
    }
}

// With accumulateUpTo and finishBlock this splits one whole block's work into steps that a caller
// can spread out. It must start at a block boundary, and finishBlock must come after it.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::beginBlock (const T* input)
{
    takeWholeBlock (input);
}

// Adds the segments up to endSegment that are still to come; asking again for fewer does nothing.
// Segment 0 is never among them, so the current block's input is not needed here.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::accumulateUpTo (int endSegment)
{
    const int end = std::min (endSegment, segmentCount);

    // The inputs lie in a ring: those of the kernel's segments from wrap on start again at its beginning.
    const int wrap = segmentCount - currentSegment;

    // With 4 segments and currentSegment 1, wrap is 3: segments 1 and 2 meet slots 2 and 3 here,
    // and segment 3 meets slot 0 below.
    if (nextToAccumulate < std::min (end, wrap))
        addProducts (accumulator, accumulator, nextToAccumulate, std::min (end, wrap));

    if (std::max (nextToAccumulate, wrap) < end)
        addProducts (accumulator, accumulator, std::max (nextToAccumulate, wrap), end);

    nextToAccumulate = std::max (nextToAccumulate, end);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::finishBlock (T* output)
{
    giveWholeBlock (output);
}

// Forgets the stream and keeps the kernel and its spectra. Nothing is resized.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::reset()
{
    inputSpectra.clear();
    accumulator.clear();
    droppedInputs.clear();
    std::ranges::fill (paddedInput, T {});
    std::ranges::fill (overlap, T {});
    currentSegment = 0;
    nextToAccumulate = 1;
    fillPosition = 0;
    isPastSumReady = false;
    isCurrentInRing = false;
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::transformKernelSegment (int segment)
{
    const int start = segment * blockSize;
    const int count = std::min (blockSize, getKernelLength() - start);
    // The zeros after the taps, at least half of the buffer, leave room for the convolution's
    // tail.
    std::fill (std::copy_n (kernel.begin() + start, count, staging.begin()), staging.end(), T {});
    fft.forwardSplit (staging.data(), kernelSpectra.re (segment), kernelSpectra.im (segment));

    if (segment == 0 && shortCallsInTimeDomain)
        reverseFirstTaps();
}

// The range must not cross the ring's end, because the input rows are read one after the other;
// accumulateUpTo splits it for that reason.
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
void FFTConvolver<T, channels, Precision>::addAllProducts()
{
    // From the accumulator's zeros, in the order that accumulateUpTo and then giveOutput add them: the same sums, with
    // no stop in the accumulator between them.
    const int wrap = segmentCount - currentSegment;
    const int bins = product.getPaddedBinCount();
    const auto stride = 2 * static_cast<std::ptrdiff_t> (bins);
    const auto runOf = [&] (int first, int end)
    {
        const int past = first < wrap ? currentSegment + first : first - wrap;
        return ProductRun<T> { kernelSpectra.re (first), inputSpectra.re (past), std::max (0, end - first) };
    };

    // With 4 segments and currentSegment 1, these are segments 1 and 2 with slots 2 and 3, segment
    // 3 with slot 0, and segment 0 with slot 1. A run with nothing in it gets the count 0.
    const ProductRun<T> runs[] { runOf (1, std::min (segmentCount, wrap)), runOf (std::max (1, wrap), segmentCount),
                                 runOf (0, 1) };
    complexMultiplyAddRuns (product.re(), product.im(), accumulator.re(), accumulator.im(), runs, bins, bins, stride);
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::takeWholeBlock (const T* input)
{
    // The input block is all zeros at a block's start, so the samples go to the transform at once.
    keepOldestInput();
    fft.forwardSplitPadded (input, blockSize, inputSpectra.re (currentSegment), inputSpectra.im (currentSegment));
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::giveWholeBlock (T* output)
{
    // Nothing is accumulated yet, so one pass can do all the segments. Otherwise only the missing
    // ones are added, and then segment 0.
    if (nextToAccumulate == 1)
    {
        addAllProducts();
    }
    else
    {
        accumulateUpTo (segmentCount);
        addProducts (product, accumulator, 0, 1);
    }

    fft.inverseSplitOverlapping (output, overlap.data(), overlap.data(), product.re(), product.im());
    startNextBlock();
}

// Samples after the new ones are still zero in paddedInput, so the transform covers exactly what
// has arrived of the block.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::takeInput (const T* input, int count)
{
    // The block is transformed again each time it grows: that is what spares the latency.
    std::copy_n (input, count, paddedInput.begin() + fillPosition);
    keepOldestInput();
    fft.forwardSplit (paddedInput.data(), inputSpectra.re (currentSegment), inputSpectra.im (currentSegment));
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::giveOutput (T* output, int count)
{
    // The first call in a block adds all the later segments, and the calls after it find nothing
    // left to do.
    accumulateUpTo (segmentCount);
    // The result goes to product and leaves the accumulator alone: segment 0 is worked out again
    // as the block grows and must not be counted twice.
    addProducts (product, accumulator, 0, 1);
    fft.inverseSplit (staging.data(), product.re(), product.im());
    // The earlier samples of the block have been given out already, so only the new ones are taken
    // from staging.
    addVectors (output, staging.data() + fillPosition, overlap.data() + fillPosition, count);
    fillPosition += count;

    if (fillPosition == blockSize)
        completeBlock();
}

// Staging must hold the inverse transform of the complete block, as its second half becomes the
// next overlap. Only paddedInput's first half is cleared, as samples are never copied into the
// second.
template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::completeBlock()
{
    std::copy_n (staging.begin() + blockSize, blockSize, overlap.begin());
    std::fill_n (paddedInput.begin(), blockSize, T {});
    startNextBlock();
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::startNextBlock()
{
    // Only a sum that has begun leaves anything in the accumulator.
    if (nextToAccumulate > 1)
        accumulator.clear();

    // The ring is filled backwards: with 4 segments the slots go 0, 3, 2, 1, 0. So the input of s
    // blocks back always lies s slots after the current one.
    currentSegment = (currentSegment == 0 ? segmentCount : currentSegment) - 1;
    nextToAccumulate = 1;
    fillPosition = 0;
    isPastSumReady = false;
    isCurrentInRing = false;
}

template <typename T, int channels, typename Precision>
bool FFTConvolver<T, channels, Precision>::isCheaperInTimeDomain (int count) const
{
    if (! shortCallsInTimeDomain || count == blockSize)
        return false;

    // Each output sums as many products as the block has samples up to it, or the first segment taps.
    const std::int64_t firstTaps = std::min (blockSize, getKernelLength());
    // The average output in the piece sums about fillPosition + count / 2 products. With a block
    // of 256, 32 samples at position 0 make 32 * 16 = 512 products against 3 * 256 * 9 = 6912, so
    // the time domain wins; 64 samples at position 128 make 10240, and the transforms do.
    const std::int64_t products = count * std::min<std::int64_t> (fillPosition + (count + 1) / 2, firstTaps);
    const std::int64_t doublings = std::bit_width (static_cast<unsigned> (blockSize));
    return products < productsPerTransformedSample * blockSize * doublings;
}

template <typename T, int channels, typename Precision>
void FFTConvolver<T, channels, Precision>::processInTimeDomain (const T* input, T* output, int count)
{
    std::copy_n (input, count, paddedInput.begin() + fillPosition);

    // What the earlier blocks give this one, once for the block.
    if (! isPastSumReady)
    {
        // The accumulator now has every later segment, which the end of the block relies on too.
        accumulateUpTo (segmentCount);
        fft.inverseSplit (staging.data(), accumulator.re(), accumulator.im());
        // Only the inverse transform's first half falls in this block. Its second half comes back
        // with the complete block's product below.
        addVectors (pastSum.data(), staging.data(), overlap.data(), blockSize);
        isPastSumReady = true;
    }

    // The input was copied to paddedInput above, so writing here does no harm when both arrays are
    // the same.
    std::copy_n (pastSum.begin() + fillPosition, count, output);
    sumFirstTapsFastest (paddedInput.data(), reversedFirstTaps.data(), blockSize,
                         std::min (blockSize, getKernelLength()), fillPosition, count, output);
    fillPosition += count;

    // The complete block is transformed once, for the later blocks and for its part of the next one.
    if (fillPosition == blockSize)
    {
        keepOldestInput();
        fft.forwardSplit (paddedInput.data(), inputSpectra.re (currentSegment), inputSpectra.im (currentSegment));
        // This inverse transform is for its second half alone, the next overlap; the block's own
        // samples have been given out already.
        addProducts (product, accumulator, 0, 1);
        fft.inverseSplit (staging.data(), product.re(), product.im());
        completeBlock();
    }
}

// The members are defined in this source file, so other sources can link only against the
// combinations listed here.
template class FFTConvolver<float, 1>;
template class FFTConvolver<double, 1>;
template class FFTConvolver<float, 1, float>;
} // namespace Halden
