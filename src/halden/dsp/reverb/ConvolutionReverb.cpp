/*
 * Turns one block of dry sound into reverb by convolving each side with the newest response, then
 * filtering, modulating and mixing the result with the dry signal. The three render overrides pack
 * their buffers into spans and meet in render, which takes the response once per block and picks
 * the cheapest route the buffers and settings allow. Loading threads build a complete response
 * under a lock and publish it; the audio side picks it up in takeResponse without taking that
 * lock. Whatever route is taken, the dry signal has to be kept before an output overwrites it, and
 * the reshaping count moves on by the block's length.
 */
#include "halden/dsp/reverb/ConvolutionReverb.h"

#include "halden/dsp/convolution/KernelAnalysis.h"

namespace Halden
{
namespace
{
// This is also the smallest head block, and the longest stretch that passes between two exchanges
// of shimmer or two reshaping steps when the sides run together.
constexpr int chunkSize = 64;
constexpr float longestFadeInMs = 250;

// A prepared block's partition takes longer calls as several blocks of this: its head's shorter calls sum this many
// taps in the time domain at most. Calls of 1024 cost less in one block than in two, since a block's transforms now
// grow only with its log and its products halve (measured with AVX2).
constexpr int longestHeadBlock = 1024;

// The ranges are half open, so buffers that merely touch do not overlap: with b equal to a + n the
// second test fails. With n at 0 nothing overlaps.
template <typename T>
bool overlaps (const T* a, const T* b, int n)
{
    // The pointers may belong to unrelated arrays, for which the built-in comparison promises no
    // order; std::less does.
    return std::less<> {}(a, b + n) && std::less<> {}(b, a + n);
}

/** One segment of the late tail is reshaped per channel in this time. */
int reshapeIntervalAt (float sampleRate)
{
    // 64 samples at 44100 Hz last about 1.45 ms, so at 88200 Hz the interval is about 128 samples.
    return rescaleSamplesUp (64, 44100, sampleRate);
}
} // namespace

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::DefaultKernelNormalizer::normalize (T* left, int leftLength, T* right,
                                                                               int rightLength, float)
{
    // The gain is measured before either kernel is touched and serves both, which keeps the
    // balance between the sides. If the left magnitudes sum to 4 and the right ones to 2, the gain
    // is 0.25 and the right sum ends at 0.5.
    const T gain = unitSumGain (left, leftLength);
    vectorScale (gain, left, leftLength);
    vectorScale (gain, right, rightLength);
}

template <typename T, int kernelChannels>
ConvolutionReverb<T, kernelChannels>::ConvolutionReverb (float sampleRate, ReverbPaths paths,
                                                         Partition convolverPartition)
    : SpecializedAudioProcessor<T> (2, 2, sampleRate),
      channels { ReverbChannel (sampleRate, paths), ReverbChannel (sampleRate, paths) },
      reshapeInterval (reshapeIntervalAt (sampleRate)),
      partition (convolverPartition),
      preparedBlockSize (this->getMaximumBlockSize())
{
    const auto length = static_cast<int> (unitImpulse<T>.size());
    setImpulseResponse (unitImpulse<T>.data(), length, unitImpulse<T>.data(), length);
    // maximumBlockSizeChanged and resetState read the current response without acquiring one, so
    // there has to be one before the first block.
    responses.acquire();

    // A virtual call made by the base constructor cannot reach this class's
    // maximumBlockSizeChanged, so the channels are given their size here.
    for (auto& channel : channels)
        channel.setMaximumBlockSize (this->getMaximumBlockSize());
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setImpulseResponse (const T* left, int leftLength, const T* right,
                                                               int rightLength)
{
    // The normaliser works on these copies, so the caller's arrays stay unchanged. Copying before
    // the lock keeps the time it is held shorter.
    std::vector<T> leftKernel (left, left + leftLength), rightKernel (right, right + rightLength);

    // The lock covers both steps, so the normaliser cannot be replaced while it runs, and the
    // kernels kept for a rebuild are those of the response published last.
    const std::scoped_lock lock (impulseResponseLock);
    kernelNormalizer->normalize (leftKernel.data(), leftLength, rightKernel.data(), rightLength, this->getSampleRate());
    // The make-up gain travels with the kernels, so both change in the same block and no block is
    // heard with one response's gain on another's kernels.
    publish ({ std::move (leftKernel), std::move (rightKernel), wetMakeUpGain });
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setNeutralResponse()
{
    const std::vector<T> kernel (unitImpulse<T>.begin(), unitImpulse<T>.end());

    const std::scoped_lock lock (impulseResponseLock);
    // The normaliser is passed over, so a custom one cannot alter this level. The wet level and
    // the output gain still apply.
    publish ({ kernel, kernel, 1 });
}

// Takes ownership, and waits for a setImpulseResponse under way to finish with the old normaliser
// before that one is destroyed. The new one must not be null, as setImpulseResponse calls straight
// through it.
template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setKernelNormalizer (std::unique_ptr<KernelNormalizer> newNormalizer)
{
    const std::scoped_lock lock (impulseResponseLock);
    kernelNormalizer = std::move (newNormalizer);
}

// A channel without a pre-delay ignores the value, and it is not remembered.
template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setPreDelay (float milliseconds)
{
    for (auto& channel : channels)
        if (channel.preDelay)
            channel.preDelay->setDelay (milliseconds);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setShimmerDelay (float milliseconds)
{
    for (auto& channel : channels)
        if (channel.shimmer)
            channel.shimmer->delay.setDelay (milliseconds);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setShimmerStep (DelayLinePitchShifter::Step step)
{
    for (auto& channel : channels)
        if (channel.shimmer)
            channel.shimmer->pitchShifter.setStep (step);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setModulationDepth (float depth)
{
    for (auto& channel : channels)
        channel.modulation.setDepth (depth);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setModulationRate (float hertz)
{
    for (auto& channel : channels)
        channel.modulation.setRate (hertz);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setHighPassFrequency (float hertz)
{
    for (auto& channel : channels)
        channel.filters.setHighPassFrequency (hertz);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::setLowPassFrequency (float hertz)
{
    for (auto& channel : channels)
        channel.filters.setLowPassFrequency (hertz);
}

// The response is left as it is: its kernels are not resampled, so a new one has to be set to
// match the new rate.
template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::sampleRateChanged (float rate)
{
    for (auto& channel : channels)
        channel.setSampleRate (rate);

    reshapeInterval = reshapeIntervalAt (rate);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::maximumBlockSizeChanged (int n)
{
    for (auto& channel : channels)
        channel.setMaximumBlockSize (n);

    for (auto& convolver : responses.read()->convolvers)
        convolver.reset();

    // The newest response, not the one playing, which a response set since the last block may replace.
    const std::scoped_lock lock (impulseResponseLock);
    // Written under the lock because a thread that loads a response reads it through
    // getHeadBlockSize.
    preparedBlockSize = n;

    // In short blocks the kept kernels are empty, so nothing is rebuilt. Otherwise only a change
    // of the rounded size counts: going from 300 to 500 stays at 512 and keeps the response. The
    // kernels are passed by value, so publish can assign to newestKernels while it works from its
    // own copy.
    if (! newestKernels.left.empty() && getHeadBlockSize() != newestHeadBlockSize)
        publish (newestKernels);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::resetState()
{
    for (auto& channel : channels)
        channel.reset();

    for (auto& convolver : responses.read()->convolvers)
        convolver.reset();

    // The next reshaping step then comes a full interval after the reset.
    reshapeCounter = 0;
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::renderMono (const T* input, T* output, int n)
{
    render (std::array { input }, std::array { output }, n);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::renderMonoToStereo (const T* input, T* left, T* right, int n)
{
    // Both sides read the same input, so if either output overlaps it, canConvolveStraight refuses
    // and the block goes through the outputs with a copied dry signal.
    render (std::array { input, input }, std::array { left, right }, n);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::renderStereo (const T* inLeft, const T* inRight, T* outLeft, T* outRight,
                                                         int n)
{
    render (std::array { inLeft, inRight }, std::array { outLeft, outRight }, n);
}

template <typename T, int kernelChannels>
int ConvolutionReverb<T, kernelChannels>::getHeadBlockSize() const
{
    if (partition == Partition::shortBlocks)
        return chunkSize;

    // A prepared size of 48 gives 64, 300 gives 512 and 4096 gives 1024. The callers hold
    // impulseResponseLock, which guards the prepared size.
    return std::clamp (powerOfTwoAtLeast (preparedBlockSize), chunkSize, longestHeadBlock);
}

// Must be called with impulseResponseLock held. The convolvers are built here, on the calling
// thread, so the audio side only has to pick up a finished response.
template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::publish (Kernels kernels)
{
    newestHeadBlockSize = getHeadBlockSize();
    // This copy has to come before the next statement, which moves the kernels away.
    newestKernels = partition == Partition::preparedBlock ? kernels : Kernels {};
    responses.publish (std::make_unique<Response> (std::move (kernels.left), std::move (kernels.right),
                                                   kernels.makeUpGain, newestHeadBlockSize));
}

template <typename T, int kernelChannels>
auto ConvolutionReverb<T, kernelChannels>::takeResponse() -> Response&
{
    // Done once per block, so the reference returned serves the whole block even if another
    // response is published meanwhile.
    responses.acquire();
    auto& response = *responses.read();
    // A fraction of 0.2 gives 50 ms, which is 2400 samples at 48 kHz.
    const int fadeInSamples = millisecondsToSamples (fadeInFraction * longestFadeInMs, this->getSampleRate());

    // The shape is handed over in every block, so a response that has just arrived also gets the
    // decay and fade-in set before it existed.
    for (auto& convolver : response.convolvers)
        convolver.setShape ({ decayRate, fadeInSamples });

    return response;
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::advanceReshaping (Response& response, int n)
{
    // The remainder is carried over, so the pace does not depend on the block size. With an
    // interval of 64 and the count at 0, a block of 500 reshapes seven segments per convolver and
    // leaves 52.
    for (reshapeCounter += n; reshapeCounter >= reshapeInterval; reshapeCounter -= reshapeInterval)
        for (auto& convolver : response.convolvers)
            convolver.reshapeNextSegment();
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::render (std::span<const T* const> inputs, std::span<T* const> outputs, int n)
{
    // This comes before the choice of route, which asks whether the convolvers are reshaping and
    // so needs them to have the current shape.
    auto& response = takeResponse();

    if (canConvolveStraight (response, inputs, outputs, n))
        renderStraight (response, inputs, outputs, n);
    else
        renderThroughOutputs (response, inputs, outputs, n);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::renderStraight (Response& response, std::span<const T* const> inputs,
                                                           std::span<T* const> outputs, int n)
{
    std::array<ReverbChannel::Ending, 2> endings {};

    for (std::size_t side = 0; side < outputs.size(); ++side)
    {
        // In place, the output is also the dry signal that the mix still has to read, so the wet
        // signal goes to the scratch, which this route needs for nothing else.
        T* const wet = outputs[side] == inputs[side] ? channels[side].scratch.data() : outputs[side];
        convolveSide (response, side, inputs[side], wet, n);
        endings[side] = { wet, inputs[side], outputs[side] };
    }

    advanceReshaping (response, n);
    finish (response, endings, outputs.size(), n);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::renderThroughOutputs (Response& response, std::span<const T* const> inputs,
                                                                 std::span<T* const> outputs, int n)
{
    const auto sides = outputs.size();
    // Has to precede the loop below, whose start calls write to the outputs and could overwrite an
    // input not yet read.
    const auto dry = takeDrySignal (inputs, outputs, n);

    for (std::size_t side = 0; side < sides; ++side)
        if (! holdsConvolverInput (inputs[side], outputs[side]))
            channels[side].start (dry[side], outputs[side], inputGain, n);

    if (canConvolveSideAfterSide (response))
        convolveSideAfterSide (response, outputs, n);
    else
        convolveSidesTogether (response, outputs, n);

    std::array<ReverbChannel::Ending, 2> endings {};

    // The outputs now hold the wet signal, and the mix replaces it where it stands.
    for (std::size_t side = 0; side < sides; ++side)
        endings[side] = { outputs[side], dry[side], outputs[side] };

    finish (response, endings, sides, n);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::finish (const Response& response,
                                                   const std::array<ReverbChannel::Ending, 2>& endings,
                                                   std::size_t sides, int n)
{
    // With a wet level of 0.5, an output gain of 1 and a make-up gain of 100 this is 50. The dry
    // level is passed on separately, without the output gain.
    const T wetGain = wetLevel * outputGain * response.makeUpGain;

    if (sides == 2)
        ReverbChannel::finishPair (channels[0], channels[1], endings[0], endings[1], wetGain, dryLevel, n);
    else
        channels[0].finish (endings[0], wetGain, dryLevel, n);
}

template <typename T, int kernelChannels>
auto ConvolutionReverb<T, kernelChannels>::takeDrySignal (std::span<const T* const> inputs, std::span<T* const> outputs,
                                                          int n) -> std::array<const T*, 2>
{
    // Each output is compared with every input, not just its own, since the left output may lie
    // over the right input.
    const bool isInPlace = std::ranges::any_of (
        outputs, [&] (const T* output)
        { return std::ranges::any_of (inputs, [&] (const T* input) { return overlaps (input, output, n); }); });

    std::array<const T*, 2> dry {};

    for (std::size_t side = 0; side < inputs.size(); ++side)
    {
        if (isInPlace)
            std::copy_n (inputs[side], n, channels[side].scratch.begin());

        dry[side] = isInPlace ? channels[side].scratch.data() : inputs[side];
    }

    return dry;
}

template <typename T, int kernelChannels>
bool ConvolutionReverb<T, kernelChannels>::canConvolveStraight (const Response& response,
                                                                std::span<const T* const> inputs,
                                                                std::span<T* const> outputs, int n) const
{
    // Channel 0 speaks for both, as they are built with the same paths. This route never calls
    // start, so a pre-delay or an input gain would be lost on it.
    if (channels[0].preDelay || inputGain != 1 || ! canConvolveSideAfterSide (response))
        return false;

    // Each output may be its own input, which its mix reads sample by sample as it writes it, but no other input,
    // which a mix after its own would read overwritten.
    for (std::size_t side = 0; side < outputs.size(); ++side)
        for (std::size_t other = 0; other < inputs.size(); ++other)
            if (overlaps (inputs[other], outputs[side], n) && (other != side || inputs[side] != outputs[side]))
                return false;

    return true;
}

// Only the very same pointer counts. When a mono input is rendered to stereo over itself on the
// left, the left side skips its start and the right one still needs it.
template <typename T, int kernelChannels>
bool ConvolutionReverb<T, kernelChannels>::holdsConvolverInput (const T* input, const T* output) const
{
    // Unity gain gives each sample back as it is, and a NaN as a NaN.
    return output == input && ! channels[0].preDelay && inputGain == 1;
}

template <typename T, int kernelChannels>
bool ConvolutionReverb<T, kernelChannels>::canConvolveSideAfterSide (const Response& response) const
{
    return ! channels[0].shimmer && std::ranges::none_of (response.convolvers, &ReshapableConvolver::isReshaping);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::convolveSide (Response& response, std::size_t side, const T* input,
                                                         T* output, int n)
{
    // A head block above 64 takes the call whole; otherwise 150 samples go as 64, 64 and 22. With
    // n at 0 the loop ends before a chunk of 0 could stall it.
    const int chunk = response.headBlockSize > chunkSize ? n : chunkSize;

    for (int start = 0; start < n; start += chunk)
        response.convolvers[side].process (input + start, output + start, std::min (chunk, n - start));
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::convolveSideAfterSide (Response& response, std::span<T* const> outputs,
                                                                  int n)
{
    for (std::size_t side = 0; side < outputs.size(); ++side)
        convolveSide (response, side, outputs[side], outputs[side], n);

    // Nothing is left to reshape: only the count moves on.
    advanceReshaping (response, n);
}

template <typename T, int kernelChannels>
void ConvolutionReverb<T, kernelChannels>::convolveSidesTogether (Response& response, std::span<T* const> outputs,
                                                                  int n)
{
    const auto sides = outputs.size();

    // The chunks stay at 64 here even in a prepared-block partition, since shimmer and reshaping
    // have to come in between.
    for (int start = 0; start < n; start += chunkSize)
    {
        const int count = std::min (chunkSize, n - start);

        // The shimmer crosses sides. The left one hears the right one's feed of the block before.
        for (std::size_t side = 0; side < sides; ++side)
        {
            T* chunk = outputs[side] + start;

            // With two sides the index picks the other one; in mono it picks the side itself. The
            // right side runs second, so it hears the feed the left one has just made for this
            // same chunk.
            if (const auto& opposite = channels[sides - 1 - side].shimmer)
                vectorAddScaled (shimmerAmount * response.makeUpGain, opposite->feed.data() + start, chunk, count);

            response.convolvers[side].process (chunk, count);

            // Follows the convolver because the feed is made from its output, which has just
            // replaced the chunk.
            if (auto& shimmer = channels[side].shimmer)
                shimmer->makeFeed (outputs[side], start, count);
        }

        // Waits until both sides have taken the chunk, so that neither side's response changes
        // shape ahead of the other's.
        advanceReshaping (response, count);
    }
}

// Matches the extern declaration in the header. The member definitions are visible only here, so
// any other template arguments need their own line to link.
template class ConvolutionReverb<float, 1>;
} // namespace Halden
