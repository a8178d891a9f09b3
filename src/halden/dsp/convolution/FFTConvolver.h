#pragma once

#include "halden/dsp/convolution/SplitComplexBuffer.h"
#include "halden/dsp/spectral/RealTransform.h"

#include <array>
#include <span>

namespace Halden
{
/** The kernel of a convolver that changes nothing. */
template <typename T>
inline constexpr std::array<T, 64> unitImpulse { 1 };

/** Whether a change to a convolver's kernel or block size is followed by partitionKernel at once. */
enum class Repartition
{
    later,
    now
};

/** Convolves one channel without latency, for any call length, by uniformly partitioned overlap-add.

    A call costs two transforms of twice the block size for each block it touches, and every new block one spectral
    product for each segment of the kernel. With short calls in the time domain, a call that fills only part of a
    block may instead sum the block's newest samples with the first taps directly, where that costs less; the block
    is then transformed once, as it completes. The transforms compute in Precision: double by default, or the
    samples' own precision, which takes twice as many floats to a vector. Setting a kernel, a block size or the short
    calls allocates; processing, updating the kernel's values and resetting do not.
*/
template <typename T, int channels = 1, typename Precision = double>
class FFTConvolver
{
    static_assert (channels == 1);
    static_assert (sizeof (Precision) >= sizeof (T));

public:
    static constexpr int defaultBlockSize = 64;

    /** Passes its input through. */
    FFTConvolver();
    FFTConvolver (const T* kernel, int length, int blockSize, T trimThreshold = 0);

    /** A copy has the same kernel and block size, and no history. */
    FFTConvolver (const FFTConvolver& other);
    FFTConvolver& operator= (const FFTConvolver& other);

    void setKernelAndBlockSize (const T* newKernel, int length, int newBlockSize, T trimThreshold = 0);

    /** Rounds up to a power of two. */
    void setBlockSize (int newBlockSize, Repartition repartition);

    /** Drops the trailing taps that are below the threshold, as long as 64 remain. */
    void setKernel (const T* newKernel, int length, T trimThreshold, Repartition repartition);

    /** Rebuilds everything for the stored kernel and block size, with an empty history. */
    void partitionKernel();

    /** Whether a call that fills part of a block may take the block's own taps in the time domain. Off at first. */
    void setShortCallsInTimeDomain (bool shouldUseTimeDomain);

    /** Replaces the values of the kernel, not its length, without a break in the convolution: from the next output
        sample on, every output is that of the new kernel, what was summed with the old values being mended. */
    void updateKernelValues (const T* values);

    /** The same for one block of the kernel. The values are indexed like the whole kernel. */
    void updateKernelSegment (const T* values, int segment);

    /** updateKernelValues and updateKernelSegment for a convolver that runs a block ahead through beginBlock and
        finishBlock: playing is the block that the last finishBlock gave, of which the first played samples are out.
        What is yet to play of it is mended too. */
    void updateKernelValuesAhead (const T* values, T* playing, int played);
    void updateKernelSegmentAhead (const T* values, int segment, T* playing, int played);

    /** Input and output may be the same array. */
    void process (const T* input, T* output, int n);

    /** process in three steps, for one whole block whose output is not needed yet: beginBlock takes the input,
        accumulateUpTo does a part of the work, and finishBlock does the rest and gives the output.
    */
    void beginBlock (const T* input);
    void accumulateUpTo (int endSegment);
    void finishBlock (T* output);

    /** Forgets all input. */
    void reset();

    std::span<const T> getKernel() const { return kernel; }
    int getKernelLength() const { return static_cast<int> (kernel.size()); }
    int getBlockSize() const { return blockSize; }
    int getSegmentCount() const { return segmentCount; }

private:
    void transformKernelSegment (int segment);
    /** Replaces the segments' values, and mends what was summed with the old ones from the next output sample on:
        the products in the accumulator, the overlap, and the block that plays (ahead) or the past sum (in calls). */
    void changeKernel (const T* values, int firstSegment, int endSegment, T* playing, int played);
    /** The spectrum of the input of so many blocks before the current one, up to segmentCount + 1. */
    const T* getPastInput (int blocksBack) const;
    /** Before the current block's spectrum first goes into the ring, keeps the oldest one that it replaces. */
    void keepOldestInput();
    /** Start's sums with the products of these kernel segments, whose inputs must not wrap around the ring, into sum
        (which may be start). */
    void addProducts (SplitComplexBuffer<T>& sum, const SplitComplexBuffer<T>& start, int firstSegment, int endSegment);
    /** All the products of a block whose accumulator has none yet, into product. */
    void addAllProducts();
    void takeInput (const T* input, int count);
    void giveOutput (T* output, int count);
    void completeBlock();

    /** takeInput and giveOutput for a whole block from its start, without the input block and staging. */
    void takeWholeBlock (const T* input);
    void giveWholeBlock (T* output);
    void startNextBlock();

    void sizeTimeDomainBuffers();
    void reverseFirstTaps();

    bool isCheaperInTimeDomain (int count) const;
    void processInTimeDomain (const T* input, T* output, int count);

    std::vector<T> kernel;
    int blockSize = defaultBlockSize, segmentCount = 0;

    int currentSegment = 0;   // the input of j blocks ago is at (currentSegment + j) modulo segmentCount
    int nextToAccumulate = 1; // the first kernel segment that the accumulator lacks
    int fillPosition = 0;

    bool shortCallsInTimeDomain = false;
    bool isPastSumReady = false;  // the current block's output from earlier blocks alone, in pastSum
    bool isCurrentInRing = false; // whether the current block's spectrum has replaced the oldest one in the ring
    int newestDropped = 0;        // which of droppedInputs holds the input that left the ring last

    RealTransform<Precision> fft;
    SplitComplexBuffer<T> inputSpectra, kernelSpectra, accumulator, product;
    // For a kernel change: the two inputs that left the ring last, the change of one segment's spectrum, and the
    // change's products with the current block's past inputs, with the block before's and with the one before that.
    SplitComplexBuffer<T> droppedInputs, kernelChange, changeProducts;
    AlignedVector<T> paddedInput, staging, overlap;
    // Only with short calls in the time domain: the first segment's taps, last first, zeros before them.
    AlignedVector<T> pastSum, reversedFirstTaps;
};

extern template class FFTConvolver<float, 1>;
extern template class FFTConvolver<double, 1>;
extern template class FFTConvolver<float, 1, float>;
} // namespace Halden
