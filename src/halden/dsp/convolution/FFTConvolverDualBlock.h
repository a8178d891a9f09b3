#pragma once

#include "halden/dsp/convolution/FFTConvolver.h"

#include <array>

namespace Halden
{
/** Convolves one channel with a long kernel, without latency and at an even cost per call.

    With T the tail block size, M four head blocks and F four tail blocks, the head stage has the taps below 2M in
    short blocks, the middle stage those below 2T in blocks of M, the late tail stage those below 2F in blocks of T,
    and the far tail stage the rest in blocks of F, once there are at least eight of them; a shorter kernel leaves the
    rest to the late tail. A stage in blocks of B has its output due two of its blocks after its input starts: it
    takes each block whole, and spreads its products over the next short blocks. A head in blocks longer than the
    default is meant for calls of its block: a call that fills only part of one may take the head's first taps in the
    time domain (see FFTConvolver). The early taps, below 2T, are the head's and the middle's; the late and far
    tail's are updated in pieces of T. Only init and setBlockSizes allocate. The transforms compute in the samples'
    own precision (see FFTConvolver), and the output stays 120 dB below the exact convolution's peak for responses of
    a few seconds.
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

    /** Replaces the first getEarlyLength() taps without a break in the convolution: the output is the new kernel's
        from the next sample on, also where a stage has summed ahead with the old taps. */
    void updateEarlyValues (const T* values);

    /** The same for one long block of the late and far tail. The values are indexed from the late tail's first tap. */
    void updateLateTailSegment (const T* lateTailValues, int segment);

    /** Forgets all input. */
    void reset();

    int getHeadBlockSize() const { return headBlockSize; }
    int getTailBlockSize() const { return tailBlockSize; }
    int getHeadLength() const { return headConvolver.getKernelLength(); }
    int getEarlyLength() const { return getHeadLength() + middle.getKernelLength(); }
    int getLateTailLength() const { return lateTail.getKernelLength() + farTail.getKernelLength(); }
    int getLateTailSegmentCount() const { return (getLateTailLength() + tailBlockSize - 1) / tailBlockSize; }

private:
    /** A stage after the head: its kernel starts two of its blocks in. */
    struct LaterStage
    {
        void init (const T* kernel, int length, int newBlockSize);
        void reset();
        int getKernelLength() const { return convolver.getKernelLength(); }

        /** At the end of each short block: the recent input ends at this position of the collected input. */
        void shortBlockCompleted (const T* collected, int position, int headBlockSize);

        /** Adds the output due at this position of the collected input. */
        void addOutput (T* output, int position, int n) const;

        FFTConvolver<T, channels, T> convolver;
        AlignedVector<T> ready; // played during the stage's block after the one being taken in
        int blockSize = 0;
    };

    std::vector<T> joinKernel() const;
    std::array<LaterStage*, 3> getLaterStages() { return { &middle, &lateTail, &farTail }; }

    FFTConvolver<T, channels, T> headConvolver;
    LaterStage middle, lateTail, farTail;
    int headBlockSize = defaultHeadBlockSize, tailBlockSize = defaultTailBlockSize;

    int collectedFill = 0; // the position in the longest later stage's current block
    AlignedVector<T> collected;
};

extern template class FFTConvolverDualBlock<float, 1>;
} // namespace Halden
