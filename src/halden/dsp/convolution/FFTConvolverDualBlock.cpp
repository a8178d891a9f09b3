#include "halden/dsp/convolution/FFTConvolverDualBlock.h"

#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/VectorOperations.h"

#include <cstdint>

namespace Halden
{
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

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::init (int headBlock, int tailBlock, const T* kernel, int length)
{
    if (headBlock != 0 && tailBlock != 0)
    {
        headBlockSize = powerOfTwoAtLeast (std::min (headBlock, tailBlock));
        tailBlockSize = powerOfTwoAtLeast (std::max (headBlock, tailBlock));

        const int headEnd = std::min (length, tailBlockSize);
        const int firstTailEnd = std::min (length, 2 * tailBlockSize);
        const int lateBlockSize = length > firstTailEnd ? tailBlockSize : 1;
        headConvolver.setKernelAndBlockSize (kernel, headEnd, headBlockSize);
        firstTailConvolver.setKernelAndBlockSize (kernel + headEnd, firstTailEnd - headEnd, headBlockSize);
        lateTailConvolver.setKernelAndBlockSize (kernel + firstTailEnd, length - firstTailEnd, lateBlockSize);

        for (auto* buffer : { &tailInput, &firstTailReady, &lateTailReady })
            buffer->resize (length > headEnd ? static_cast<std::size_t> (tailBlockSize) : 0);
    }

    reset();
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::setBlockSizes (int headBlock, int tailBlock)
{
    const auto kernel = joinKernel();
    init (headBlock, tailBlock, kernel.data(), static_cast<int> (kernel.size()));
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::process (const T* input, T* output, int n)
{
    if (tailInput.empty())
    {
        headConvolver.process (input, output, n);
        return;
    }

    for (int done = 0; done < n;)
    {
        const int piece = std::min (n - done, headBlockSize - tailInputFill % headBlockSize);
        T* out = output + done;

        std::copy_n (input + done, piece, tailInput.begin() + tailInputFill);
        headConvolver.process (input + done, out, piece);
        addVectors (out, out, firstTailReady.data() + tailInputFill, piece);
        addVectors (out, out, lateTailReady.data() + tailInputFill, piece);
        tailInputFill += piece;
        done += piece;

        if (tailInputFill % headBlockSize == 0)
            shortBlockCompleted();
    }
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::updateEarlyValues (const T* values)
{
    headConvolver.updateKernelValues (values);

    if (getFirstTailLength() > 0)
        firstTailConvolver.updateKernelValues (values + getHeadLength());
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::updateLateTailSegment (const T* lateTailValues, int segment)
{
    if (getLateTailLength() > 0)
        lateTailConvolver.updateKernelSegment (lateTailValues, segment);
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::reset()
{
    for (auto* convolver : { &headConvolver, &firstTailConvolver, &lateTailConvolver })
        convolver->reset();

    for (auto* buffer : { &tailInput, &firstTailReady, &lateTailReady })
        std::ranges::fill (*buffer, T {});

    tailInputFill = 0;
}

template <typename T, int channels>
std::vector<T> FFTConvolverDualBlock<T, channels>::joinKernel() const
{
    std::vector<T> kernel;

    for (const auto* convolver : { &headConvolver, &firstTailConvolver, &lateTailConvolver })
        kernel.insert (kernel.end(), convolver->getKernel().begin(), convolver->getKernel().end());

    return kernel;
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::shortBlockCompleted()
{
    // This stretch of the ready buffer has just been played, and is next played one long block from now. The head has
    // just transformed the same short block.
    const int start = tailInputFill - headBlockSize;
    firstTailConvolver.processBlockTransformedBy (headConvolver, firstTailReady.data() + start);

    if (getLateTailLength() > 0)
        advanceLateTail();

    if (tailInputFill == tailBlockSize)
        tailInputFill = 0;
}

template <typename T, int channels>
void FFTConvolverDualBlock<T, channels>::advanceLateTail()
{
    if (tailInputFill == tailBlockSize)
    {
        lateTailConvolver.finishBlock (lateTailReady.data());
        lateTailConvolver.beginBlock (tailInput.data());
        return;
    }

    // The products are shared among the other short blocks, since the last one has both transforms to do.
    const std::int64_t segments = lateTailConvolver.getSegmentCount();
    lateTailConvolver.accumulateUpTo (static_cast<int> (segments * tailInputFill / (tailBlockSize - headBlockSize)));
}

template class FFTConvolverDualBlock<float, 1>;
} // namespace Halden
