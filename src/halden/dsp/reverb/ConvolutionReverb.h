#pragma once

#include "halden/core/processors/SpecializedAudioProcessor.h"
#include "halden/dsp/reverb/ReshapableConvolver.h"
#include "halden/dsp/reverb/ReverbChannel.h"

#include <mutex>

namespace Halden
{
/** A stereo convolution reverb with pre-delay, an envelope on the response, shimmer, tone filters and vibrato.

    A response may be loaded on any thread while audio runs; it replaces the old one at the start of the next block.
    The other settings never allocate, and belong to the thread that processes.
*/
template <typename T, int kernelChannels = 1>
class ConvolutionReverb : public SpecializedAudioProcessor<T>
{
public:
    class KernelNormalizer
    {
    public:
        virtual ~KernelNormalizer() = default;
        virtual void normalize (T* left, int leftLength, T* right, int rightLength, float sampleRate) = 0;
    };

    /** Scales both kernels by what brings the left one's sum of magnitudes to 1. */
    class DefaultKernelNormalizer : public KernelNormalizer
    {
    public:
        void normalize (T* left, int leftLength, T* right, int rightLength, float sampleRate) override;
    };

    /** How the convolvers take a block. */
    enum class Partition
    {
        shortBlocks,  ///< in chunks of 64 samples, as cheap in calls of any length
        preparedBlock ///< the response's first taps in blocks of the prepared size, cheapest in calls of that size
    };

    /** A normalised response is very quiet, so the wet and shimmer paths are raised by this. */
    static constexpr T wetMakeUpGain = 100;

    /** Starts with a unit impulse as its response. A prepared-block partition builds the convolvers again, on the
        calling thread, for each new maximum block size. */
    explicit ConvolutionReverb (float sampleRate, ReverbPaths paths = {}, Partition partition = Partition::shortBlocks);

    /** The kernels must be at the processor's rate. */
    void setImpulseResponse (const T* left, int leftLength, const T* right, int rightLength);

    /** Makes the wet path the input at its own level, without the make-up gain, until a response is set. */
    void setNeutralResponse();

    /** Used from the next setImpulseResponse on. */
    void setKernelNormalizer (std::unique_ptr<KernelNormalizer> newNormalizer);

    void setInputGain (T gain) { inputGain = gain; }
    void setOutputGain (T gain) { outputGain = gain; }
    void setDryLevel (T level) { dryLevel = level; }
    void setWetLevel (T level) { wetLevel = level; }

    /** Sample i of the response is multiplied by exp (-i * rate). */
    void setDecayRate (float rate) { decayRate = rate; }

    /** 1 fades the response in over its first 250 ms. */
    void setFadeInFraction (float fraction) { fadeInFraction = fraction; }

    void setPreDelay (float milliseconds);
    void setShimmerAmount (T amount) { shimmerAmount = amount; }
    void setShimmerDelay (float milliseconds);
    void setShimmerStep (DelayLinePitchShifter::Step step);
    void setModulationDepth (float depth);
    void setModulationRate (float hertz);
    void setHighPassFrequency (float hertz);
    void setLowPassFrequency (float hertz);

private:
    /** What crosses to the audio thread in one piece. */
    struct Response
    {
        Response (std::vector<T> left, std::vector<T> right, T gain, int headBlock)
            : convolvers { ReshapableConvolver (std::move (left), headBlock),
                           ReshapableConvolver (std::move (right), headBlock) },
              makeUpGain (gain),
              headBlockSize (headBlock)
        {
        }

        std::array<ReshapableConvolver, 2> convolvers;
        T makeUpGain;
        int headBlockSize;
    };

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int n) override;
    void resetState() override;

    void renderMono (const T* input, T* output, int n) override;
    void renderMonoToStereo (const T* input, T* left, T* right, int n) override;
    void renderStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight, int n) override;

    /** The normalised kernels of the newest response, which a new partition rebuilds. */
    struct Kernels
    {
        std::vector<T> left, right;
        T makeUpGain = 1;
    };

    void publish (Kernels kernels);
    int getHeadBlockSize() const;
    Response& takeResponse();
    void advanceReshaping (Response& response, int n);
    /** A block takes one of two shapes, chosen once per block:
        - straight: with no pre-delay, at unity input gain, and with the convolvers taking the sides one after the
          other (see below), each convolver reads its input as it stands and writes its output, or its channel's
          scratch where the output is that input; the tone filters, the vibrato and the mix turn that into the
          block's output, the inputs being the dry signal;
        - through the outputs: the dry signal is found, each side's pre-delay and input gain make the convolvers'
          input in the outputs, the convolvers take it there in one of the two orders below, and the tone filters,
          the vibrato and the mix turn it into the block's output in place. */
    void render (std::span<const T* const> inputs, std::span<T* const> outputs, int n);
    bool canConvolveStraight (const Response& response, std::span<const T* const> inputs, std::span<T* const> outputs,
                              int n) const;
    void renderStraight (Response& response, std::span<const T* const> inputs, std::span<T* const> outputs, int n);
    void renderThroughOutputs (Response& response, std::span<const T* const> inputs, std::span<T* const> outputs,
                               int n);
    /** The tone filters, the vibrato and the mix, both sides' at once. */
    void finish (const Response& response, const std::array<ReverbChannel::Ending, 2>& endings, std::size_t sides,
                 int n);

    /** Where each side's dry signal is read: in its input, or, where an output overwrites an input, in a copy that
        is made of every input before anything is written. */
    std::array<const T*, 2> takeDrySignal (std::span<const T* const> inputs, std::span<T* const> outputs, int n);

    /** Whether a side's output already holds what its convolver takes: the input itself, in place, with no pre-delay
        and at unity gain. */
    bool holdsConvolverInput (const T* input, const T* output) const;

    /** A block goes through the convolvers in chunks, in one of two orders chosen once per block:
        - side after side: with no shimmer path and the response in its shape, one side's convolver takes all of the
          block's chunks (in a prepared-block partition the block at once), which keeps it in the cache, and then the
          other one's;
        - sides together: where a shimmer crosses the sides, or segments of the response are still to be reshaped
          between chunks, the sides take turns chunk by chunk.
        In short blocks each convolver is given the same chunks both ways, so the samples are the same. */
    bool canConvolveSideAfterSide (const Response& response) const;
    void convolveSideAfterSide (Response& response, std::span<T* const> outputs, int n);
    /** One side's convolver takes all of a block's chunks. */
    void convolveSide (Response& response, std::size_t side, const T* input, T* output, int n);
    void convolveSidesTogether (Response& response, std::span<T* const> outputs, int n);

    std::array<ReverbChannel, 2> channels;
    T inputGain = 1, outputGain = 1, dryLevel = 1, wetLevel = 0.5, shimmerAmount = 0;
    float decayRate = 0, fadeInFraction = 0;
    int reshapeInterval, reshapeCounter = 0;

    ConcurrentObject<std::unique_ptr<Response>> responses;
    std::unique_ptr<KernelNormalizer> kernelNormalizer = std::make_unique<DefaultKernelNormalizer>();
    // The writers' side, under the lock. The kernels are kept only for a prepared-block partition.
    const Partition partition;
    int preparedBlockSize, newestHeadBlockSize = 0;
    Kernels newestKernels;
    std::mutex impulseResponseLock;
};

extern template class ConvolutionReverb<float, 1>;
} // namespace Halden
