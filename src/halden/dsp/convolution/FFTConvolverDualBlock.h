#pragma once

#include "halden/dsp/convolution/FFTConvolver.h"

namespace Halden
{
/** Convolves one channel with a long kernel, without latency and at an even cost per call.

    With T the tail block size, the head stage has the taps below T and the first tail stage those below 2T, both in
    short blocks. The late tail stage has the rest in blocks of T: its output is due a whole long block after its
    input is complete, and its work is spread over that time. Only init and setBlockSizes allocate.
*/
template <typename T, int channels = 1>
class FFTConvolverDualBlock
{
public:
    static constexpr int defaultHeadBlockSize = 64, defaultTailBlockSize = 2048;

    /** Passes its input through. */
    FFTConvolverDualBlock();

    /** A copy has the same kernel and block sizes, and no history. */
    FFTConvolverDualBlock (const FFTConvolverDualBlock& other);
    FFTConvolverDualBlock& operator= (const FFTConvolverDualBlock& other);

    /** The smaller size becomes the head's, and both are rounded up to powers of two. A size of 0 only resets. */
    void init (int headBlock, int tailBlock, const T* kernel, int length);

    /** Rebuilds the current kernel with other block sizes. */
    void setBlockSizes (int headBlock, int tailBlock);

    /** Input and output may be the same array. */
    void process (const T* input, T* output, int n);

    /** Replaces the first getEarlyLength() taps without a break in the convolution. */
    void updateEarlyValues (const T* values);

    /** The same for one long block of the late tail. The values are indexed from the late tail's first tap. */
    void updateLateTailSegment (const T* lateTailValues, int segment);

    /** Forgets all input. */
    void reset();

    int getHeadBlockSize() const { return headBlockSize; }
    int getTailBlockSize() const { return tailBlockSize; }
    int getHeadLength() const { return headConvolver.getKernelLength(); }
    int getFirstTailLength() const { return firstTailConvolver.getKernelLength(); }
    int getEarlyLength() const { return getHeadLength() + getFirstTailLength(); }
    int getLateTailLength() const { return lateTailConvolver.getKernelLength(); }
    int getLateTailSegmentCount() const { return getLateTailLength() > 0 ? lateTailConvolver.getSegmentCount() : 0; }

private:
    std::vector<T> joinKernel() const;
    void shortBlockCompleted();
    void advanceLateTail();

    FFTConvolver<T, channels> headConvolver, firstTailConvolver, lateTailConvolver;
    int headBlockSize = defaultHeadBlockSize, tailBlockSize = defaultTailBlockSize;

    int tailInputFill = 0; // the position in the current long block
    AlignedVector<T> tailInput, firstTailReady, lateTailReady;
};

extern template class FFTConvolverDualBlock<float, 1>;
} // namespace Halden
