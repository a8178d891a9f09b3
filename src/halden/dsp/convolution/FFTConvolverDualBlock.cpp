/*
 * Convolves with a long kernel by splitting it into consecutive ranges: a head convolver answers
 * each call at once, while later stages with longer blocks work a block behind and have their
 * results added on top. init decides the split, process feeds the stages, and the update methods
 * change tap values without moving the split. The stages share one input buffer, collected, and
 * its fill position, which also tells how much of each stage's ready block has been played.
 */
#include "halden/dsp/convolution/FFTConvolverDualBlock.h"

#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/VectorOperations.h"

#include <cstdint>

namespace Halden
{
namespace
{
/** Longer blocks for the far tail pay for their transforms in fewer products once it has this many of them. */
constexpr int shortestFarTailInBlocks = 8;
} // namespace

template <typename T, int channels>
FFTConvolverDualBlock<T, channels>::FFTConvolverDualBlock()
{
    init (headBlockSize, tailBlockSize, unitImpulse<T>.data(), static_cast<int> (unitImpulse<T>.size()));
}

template <typename T, int channels>
FFTConvolverDualBlock<T, channels>::FFTConvolverDualBlock (const FFTConvolverDualBlock& other)
{
    *this = other;
}

// Takes over the kernel and block sizes but no history, since init ends with a reset.
template <typename T, int channels>
FFTConvolverDualBlock<T, channels>& FFTConvolverDualBlock<T, channels>::operator= (const FFTConvolverDualBlock& other)
{
    if (this != &other)
    {
        const auto kernel = other.joinKernel();
        init (other.headBlockSize, other.tailBlockSize, kernel.data(), static_cast<int> (kernel.size()));
    }

    return *this;
}

// If either block size is zero, the present split and kernel stay and only the history is cleared.
// The kernel must not point into this object's own convolvers, which are overwritten one after
// another while it is still being read.
template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::init (int headBlock, int tailBlock, const T* kernel, int length)
{
    if (headBlock != 0 && tailBlock != 0)
    {
        headBlockSize = powerOfTwoAtLeast (std::min (headBlock, tailBlock));
        tailBlockSize = powerOfTwoAtLeast (std::max (headBlock, tailBlock));

        // Four short blocks to a middle one, and the middle stage only where it leaves the late tail's blocks longer.
        const int middleBlockSize = 4 * headBlockSize < tailBlockSize ? 4 * headBlockSize : 0;
        const int farBlockSize = 4 * tailBlockSize;
        // A stage with blocks of B samples collects for B and computes for another B, so its
        // output comes 2B late and its taps must start at 2B. With blocks of 64 and 1024 and 50000
        // taps, the head takes taps 0 to 511, the middle (blocks of 256) goes up to 2047, the late
        // tail up to 8191, and the far tail (blocks of 4096) has the rest.
        const int earlyEnd = std::min (length, 2 * tailBlockSize);
        const int headEnd = middleBlockSize > 0 ? std::min (earlyEnd, 2 * middleBlockSize) : earlyEnd;
        // This amounts to 40 tail blocks of kernel: 40960 taps for a tail block of 1024.
        const bool hasFarTail = length - 2 * farBlockSize >= shortestFarTailInBlocks * farBlockSize;
        const int lateEnd = hasFarTail ? 2 * farBlockSize : length;

        headConvolver.setKernelAndBlockSize (kernel, headEnd, headBlockSize);
        headConvolver.setShortCallsInTimeDomain (headBlockSize > defaultHeadBlockSize);
        middle.init (kernel + headEnd, earlyEnd - headEnd, middleBlockSize);
        lateTail.init (kernel + earlyEnd, lateEnd - earlyEnd, tailBlockSize);
        farTail.init (kernel + lateEnd, length - lateEnd, farBlockSize);

        // The block sizes are powers of two, so the longest is a multiple of the others, and each
        // stage finds its place in collected by a modulo. Without later stages the size is zero,
        // which sends process to the head alone.
        int longestLaterBlock = 0;

        for (const auto* stage : getLaterStages())
            longestLaterBlock = std::max (longestLaterBlock, stage->blockSize);

        collected.resize (static_cast<std::size_t> (longestLaterBlock));
    }

    reset();
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::setBlockSizes (int headBlock, int tailBlock)
{
    // A joined copy is needed here, as taps may move from one stage to another.
    const auto kernel = joinKernel();
    init (headBlock, tailBlock, kernel.data(), static_cast<int> (kernel.size()));
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::process (const T* input, T* output, int n)
{
    if (collected.empty())
    {
        headConvolver.process (input, output, n);
        return;
    }

    // In pieces that end where short blocks end.
    for (int done = 0; done < n;)
    {
        // With short blocks of 64 and a fill of 100, a call of 200 samples runs as 28, 64, 64 and
        // 44.
        const int piece = std::min (n - done, headBlockSize - collectedFill % headBlockSize);
        T* out = output + done;

        // The input is saved first because the head may overwrite it when both arrays are the
        // same.
        std::copy_n (input + done, piece, collected.begin() + collectedFill);
        headConvolver.process (input + done, out, piece);

        for (const auto* stage : getLaterStages())
            stage->addOutput (out, collectedFill, piece);

        collectedFill += piece;
        done += piece;

        if (collectedFill % headBlockSize == 0)
        {
            // This must see the fill before it wraps to zero, since a stage reads the block that
            // ends at that position.
            for (auto* stage : getLaterStages())
                stage->shortBlockCompleted (collected.data(), collectedFill, headBlockSize);

            if (collectedFill == std::ssize (collected))
                collectedFill = 0;
        }
    }
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::updateEarlyValues (const T* values)
{
    headConvolver.updateKernelValues (values);

    // An empty stage has a block size of zero, so this check also guards the modulo.
    if (middle.getKernelLength() > 0)
        middle.convolver.updateKernelValuesAhead (values + getHeadLength(), middle.ready.data(),
                                                  collectedFill % middle.blockSize);
}

// Segments count in tail blocks from the late tail's first tap, and run on into the far tail.
// There, four in a row fall on the same far segment: after 6 late segments, 6 to 9 all give far
// segment 0. Each such call reads the values of that whole far segment.
template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::updateLateTailSegment (const T* lateTailValues, int segment)
{
    const int lateSegments = lateTail.getKernelLength() > 0 ? lateTail.convolver.getSegmentCount() : 0;

    if (segment < lateSegments)
        lateTail.convolver.updateKernelSegmentAhead (lateTailValues, segment, lateTail.ready.data(),
                                                     collectedFill % lateTail.blockSize);
    else if (farTail.getKernelLength() > 0)
        farTail.convolver.updateKernelSegmentAhead (lateTailValues + lateTail.getKernelLength(),
                                                    (segment - lateSegments) * tailBlockSize / farTail.blockSize,
                                                    farTail.ready.data(), collectedFill % farTail.blockSize);
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::reset()
{
    headConvolver.reset();
    middle.reset();
    lateTail.reset();
    farTail.reset();
    std::ranges::fill (collected, T {});
    collectedFill = 0;
}

template <typename T, int channels>
std::vector<T> FFTConvolverDualBlock<T, channels>::joinKernel() const
{
    std::vector<T> kernel;

    // The order must be that of the ranges in init, so that joining them restores the whole
    // kernel.
    for (const auto* convolver : { &headConvolver, &middle.convolver, &lateTail.convolver, &farTail.convolver })
        kernel.insert (kernel.end(), convolver->getKernel().begin(), convolver->getKernel().end());

    return kernel;
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::LaterStage::init (const T* kernel, int length, int newBlockSize)
{
    // An empty stage takes no part, and keeps the smallest convolver.
    blockSize = length > 0 ? newBlockSize : 0;
    convolver.setKernelAndBlockSize (kernel, length, std::max (blockSize, 1));
    ready.resize (static_cast<std::size_t> (blockSize));
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::LaterStage::reset()
{
    convolver.reset();
    std::ranges::fill (ready, T {});
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::LaterStage::shortBlockCompleted (const T* recent, int position,
                                                                          int headBlockSize)
{
    if (blockSize == 0)
        return;

    // Its own block is complete: what was taken in a block ago is done, and becomes what is played next.
    if (const int inBlock = position % blockSize; inBlock == 0)
    {
        // The convolver holds one block in progress, so the old one must be finished before the
        // next begins.
        convolver.finishBlock (ready.data());
        convolver.beginBlock (recent + position - blockSize);
    }
    else
    {
        // The products are shared among the other short blocks, since the last one has both transforms to do.
        const std::int64_t segments = convolver.getSegmentCount();
        // With blocks of 256, short blocks of 64 and 6 segments, this reaches segments 2, 4 and 6.
        // The divisor cannot be zero: a stage whose block equals the short block always takes the
        // branch above.
        convolver.accumulateUpTo (static_cast<int> (segments * inBlock / (blockSize - headBlockSize)));
    }
}

// The piece must not cross the end of the stage's block, which holds because process stops at
// every short block's end.
template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::LaterStage::addOutput (T* output, int position, int n) const
{
    if (blockSize > 0)
        addVectors (output, output, ready.data() + position % blockSize, n);
}

template class FFTConvolverDualBlock<float, 1>;
} // namespace Halden
