/*
 * Runs an inner processor at twice or half the outer rate, with half-band filters on both sides of
 * it. When oversampling, audio goes through the up filter, the inner processor and the down
 * filter; when undersampling, the two filters change places. All render overloads meet in
 * render(), which bypasses the filters at a factor of 1, and runInner() picks the routing. Changes
 * of rate, block size and tempo, and resets, are passed on to the inner processor in its own
 * terms.
 */
#include "halden/dsp/resampling/FIRResamplingWrapper.h"

#include "halden/dsp/convolution/KernelAnalysis.h"
#include "halden/dsp/resampling/WindowedSinc.h"

namespace Halden
{
namespace
{
// The kernels suit a ratio of 2 alone, so the constructor limits the factor to 1 or 2 whatever is
// asked for.
constexpr int filterFactor = 2;

template <typename T>
std::vector<T> designHalfBand (int length, WindowType window, T gain)
{
    std::vector<T> kernel (static_cast<std::size_t> (length));
    // The cutoff is a quarter of the higher rate, which is the Nyquist frequency of the lower one:
    // 24 kHz between 48 and 96 kHz. With 31 taps the centre is 15, and the loop below clears 1, 3
    // and so on up to 29, but not 15. An even length has no centre tap, so nothing is cleared.
    designWindowedSincLowpass (kernel.data(), length, 0.5f / filterFactor, window);

    // Every second tap from the centre is a zero of the sinc, which the design leaves at rounding level; as true zeros
    // they drop out of the filters, which would otherwise run them.
    if (length % 2 == 1)
        for (int i = length / 2 % 2; i < length; i += 2)
            if (i != length / 2)
                kernel[static_cast<std::size_t> (i)] = 0;

    vectorScale (gain, kernel.data(), length);
    return kernel;
}
} // namespace

template <typename T>
FIRResamplingWrapper<T>::FIRResamplingWrapper (Direction innerDirection, int largestFactor,
                                               const FIRFilterDescriptor& filters, float sampleRate)
    : BaseSpecializedAudioProcessor<T> (2, 2, sampleRate),
      direction (innerDirection),
      maximumFactor (std::clamp (largestFactor, 1, filterFactor)),
      factor (maximumFactor)
{
    // The up filter's gain makes up for the zeros between the samples.
    const auto up = designHalfBand<T> (filters.upLength, filters.upWindow, filterFactor);
    const auto down = designHalfBand<T> (filters.downLength, filters.downWindow, 1);
    // A kernel's peak marks its delay, counted at the higher rate. Peaks at 15 and 15 make 30
    // samples, which are 15 outer samples when oversampling but 30 when undersampling, where the
    // outer rate is the higher one.
    const int atHigherRate =
        findPeakIndex (up.data(), filters.upLength) + findPeakIndex (down.data(), filters.downLength);

    filterLatency = isOversampling() ? atHigherRate / filterFactor : atHigherRate;
    channels.assign (2, Channel { Interpolator<T> (up), Decimator<T> (down), {}, {} });
    // The buffers get their first size here, while there is no inner processor yet. The qualified
    // name calls this class's own version, the one that would run during construction in any case.
    FIRResamplingWrapper::maximumBlockSizeChanged (this->getMaximumBlockSize());
}

template <typename T>
void FIRResamplingWrapper<T>::setProcessor (std::unique_ptr<AudioProcessor> newProcessor)
{
    // Takes ownership and destroys the previous processor. runInner() uses the pointer
    // unconditionally, so a processor must be set before audio is rendered.
    inner = std::move (newProcessor);
    sampleRateChanged (this->getSampleRate());
}

template <typename T>
void FIRResamplingWrapper<T>::setFactor (int newFactor)
{
    newFactor = std::clamp (newFactor, 1, maximumFactor);

    if (newFactor == factor)
        return;

    // The factor is stored first because the inner rate and the buffer sizes are both worked out
    // from it. The oversampling buffers started at the maximum factor, and a vector keeps its
    // capacity when it shrinks, so at the same block size they are not reallocated.
    factor = newFactor;
    sampleRateChanged (this->getSampleRate());
    maximumBlockSizeChanged (this->getMaximumBlockSize());
    this->reset();
}

template <typename T>
float FIRResamplingWrapper<T>::getLatency() const
{
    const float innerLatency = inner != nullptr ? inner->getCurrentLatency() : 0.0f;
    // The inner latency is counted at the inner rate and is converted to outer samples: 64 become
    // 32 at twice the rate and 128 at half of it. The filters count only when render() uses them.
    return static_cast<float> (factor == 1 ? 0 : filterLatency) + innerLatency / getInnerRateRatio();
}

template <typename T>
void FIRResamplingWrapper<T>::sampleRateChanged (float rate)
{
    if (inner != nullptr)
        inner->setSampleRate (rate * getInnerRateRatio());
}

template <typename T>
void FIRResamplingWrapper<T>::maximumBlockSizeChanged (int n)
{
    // Undersampling rounds up, because an odd block can yield the larger half: 5 samples give 2 or
    // 3, depending on the phase, so there must be room for 3.
    const int innerSize = isOversampling() ? n * factor : (n + factor - 1) / factor;

    for (auto& channel : channels)
    {
        channel.up.reset();
        channel.down.reset();

        if (isOversampling())
        {
            channel.innerInput.resize (static_cast<std::size_t> (innerSize));
            channel.innerOutput.resize (channel.innerInput.size());
        }
        else
        {
            // The inner buffers are not needed in this direction, since the inner processor works
            // in the up filter's own storage.
            channel.up.reserveInPlace (innerSize);
        }
    }

    if (inner != nullptr)
        inner->setMaximumBlockSize (innerSize);
}

template <typename T>
void FIRResamplingWrapper<T>::resetState()
{
    for (auto& channel : channels)
    {
        channel.up.reset();
        channel.down.reset();
        std::ranges::fill (channel.innerOutput, T {});
    }

    if (inner != nullptr)
        inner->reset();
}

template <typename T>
void FIRResamplingWrapper<T>::tempoChanged (float beatsPerMinute)
{
    if (inner != nullptr)
        inner->setTempo (beatsPerMinute);
}

template <typename T>
void FIRResamplingWrapper<T>::renderMono (const double* input, double* output, int n)
{
    // The array sizes tell render() and runInner() how many sides come in and go out; the
    // overloads differ in nothing else.
    render<double> (std::array { input }, std::array { output }, n);
}

template <typename T>
void FIRResamplingWrapper<T>::renderMono (const float* input, float* output, int n)
{
    render<float> (std::array { input }, std::array { output }, n);
}

template <typename T>
void FIRResamplingWrapper<T>::renderMonoToStereo (const double* input, double* left, double* right, int n)
{
    render<double> (std::array { input }, std::array { left, right }, n);
}

template <typename T>
void FIRResamplingWrapper<T>::renderMonoToStereo (const float* input, float* left, float* right, int n)
{
    render<float> (std::array { input }, std::array { left, right }, n);
}

template <typename T>
void FIRResamplingWrapper<T>::renderStereo (const double* inLeft, const double* inRight, double* outLeft,
                                            double* outRight, int n)
{
    render<double> (std::array { inLeft, inRight }, std::array { outLeft, outRight }, n);
}

template <typename T>
void FIRResamplingWrapper<T>::renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                            int n)
{
    render<float> (std::array { inLeft, inRight }, std::array { outLeft, outRight }, n);
}

template <typename T>
bool FIRResamplingWrapper<T>::readsDoublesAsFloat() const
{
    if (! std::is_same_v<T, float> || this->getEffectiveProcessingState() != ProcessingState::Active)
        return false;

    // Above a factor of 1 the first filter already works in float. At 1 the input goes straight to
    // the inner processor, so its answer decides.
    return factor > 1 || (inner != nullptr && inner->readsDoublesAsFloat());
}

template <typename T>
float FIRResamplingWrapper<T>::getInnerRateRatio() const
{
    return isOversampling() ? static_cast<float> (factor) : 1 / static_cast<float> (factor);
}

template <typename T>
template <typename Sample>
void FIRResamplingWrapper<T>::render (Inputs<Sample> inputs, Outputs<Sample> outputs, int n)
{
    // Here the inner processor works directly on the caller's buffers with no filter delay, which
    // is why getLatency() leaves the filters out.
    if (factor == 1)
    {
        runInner (inputs, outputs, n);
        return;
    }

    std::array innerInputs { getInnerInput (0), getInnerInput (1) };
    const std::array innerOutputs { getInnerOutput (0), getInnerOutput (1) };
    // Right for oversampling as it stands; when undersampling, the down filter's return value
    // replaces it.
    int innerCount = n * factor;

    // The up filter writes straight where an inner processor keeps its input, if it has room.
    if constexpr (std::is_same_v<T, double>)
        if (isOversampling())
            for (std::size_t side = 0; side < inputs.size(); ++side)
                if (auto* room = inner->getInputRoom (static_cast<int> (side), innerCount))
                    innerInputs[side] = room;

    // A side that sat out a mono block must not come back with its own idea of which samples are the even ones.
    channels[1].down.copyPhaseFrom (channels[0].down);
    // Equal phases also make both sides produce the same number of samples, which the single
    // innerCount relies on.
    channels[1].up.copyPhaseFrom (channels[0].up);

    for (std::size_t side = 0; side < inputs.size(); ++side)
    {
        if (isOversampling())
            channels[side].up.process (inputs[side], innerInputs[side], innerCount);
        else
            innerCount = channels[side].down.process (inputs[side], innerInputs[side], n);
    }

    runInner<T> ({ innerInputs.data(), inputs.size() }, { innerOutputs.data(), outputs.size() }, innerCount);

    for (std::size_t side = 0; side < outputs.size(); ++side)
    {
        // Undersampling asks for n samples and not for twice innerCount, as the two differ for odd
        // blocks: for an n of 5, 2 or 3 inner samples would make 4 or 6.
        if (isOversampling())
            channels[side].down.process (innerOutputs[side], outputs[side], innerCount);
        else
            channels[side].up.processInPlace (outputs[side], n);
    }
}

template <typename T>
T* FIRResamplingWrapper<T>::getInnerInput (std::size_t side)
{
    auto& channel = channels[side];
    return isOversampling() ? channel.innerInput.data() : channel.up.getInPlaceInput();
}

// When undersampling this is the same pointer as getInnerInput() gives, so the inner processor
// runs in place and its result already lies where processInPlace() expects it.
template <typename T>
T* FIRResamplingWrapper<T>::getInnerOutput (std::size_t side)
{
    auto& channel = channels[side];
    return isOversampling() ? channel.innerOutput.data() : channel.up.getInPlaceInput();
}

template <typename T>
template <typename Sample>
void FIRResamplingWrapper<T>::runInner (Inputs<Sample> inputs, Outputs<Sample> outputs, int n)
{
    // Without stereo support, only the left input is used: it goes to a mono-to-stereo processor
    // if two outputs are wanted and that routing exists, and otherwise through the mono path.
    if (inputs.size() == 2 && inner->supportsRouting (Routing::Stereo))
    {
        inner->processStereo (inputs[0], inputs[1], outputs[0], outputs[1], n);
    }
    else if (outputs.size() == 2 && inner->supportsRouting (Routing::MonoToStereo))
    {
        inner->processMonoToStereo (inputs[0], outputs[0], outputs[1], n);
    }
    else
    {
        inner->processMono (inputs[0], outputs[0], n);

        // The copy is made at the inner rate, before the filters on the way out, so the right
        // side's filter still runs on its own state.
        if (outputs.size() == 2)
            std::copy_n (outputs[0], n, outputs[1]);
    }
}

// The member templates are defined in this source file, so the sample types to be linked against
// are instantiated here.
template class FIRResamplingWrapper<float>;
template class FIRResamplingWrapper<double>;
} // namespace Halden
