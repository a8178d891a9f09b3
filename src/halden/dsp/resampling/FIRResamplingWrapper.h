#pragma once

#include "halden/core/processors/SpecializedAudioProcessor.h"
#include "halden/dsp/resampling/Polyphase.h"
#include "halden/dsp/spectral/WindowFunctions.h"

#include <memory>

namespace Halden
{
/** The two half-band filters of a resampling wrapper. */
struct FIRFilterDescriptor
{
    int upLength = 129, downLength = 129;
    WindowType upWindow = WindowType::kaiser, downWindow = WindowType::kaiser;
};

/** Runs a processor that it owns at twice or half its own rate, between linear-phase filters in T. At factor 1 it
    calls that processor directly. Blocks may have any length and either sample type; the filters convert the other
    type on their way in and out, and at factor 1 the inner processor is given the block as it comes. At half the rate
    the inner processor works in place, where the down filter writes and the up filter reads. Processing never
    allocates.
*/
template <typename T>
class FIRResamplingWrapper : public BaseSpecializedAudioProcessor<T>
{
public:
    /** Must precede the first block. It passes on the rate; the block size follows with setMaximumBlockSize. */
    void setProcessor (std::unique_ptr<AudioProcessor> newProcessor);
    AudioProcessor* getProcessor() const { return inner.get(); }

    int getFactor() const { return factor; }
    int getMaximumFactor() const { return maximumFactor; }

    /** 1 or 2. A change prepares the inner processor anew, and resets. */
    void setFactor (int newFactor);

    /** The filters' latency plus the inner processor's current one, in samples of the wrapper's own rate. */
    float getLatency() const override;

    /** While active, a float wrapper's filters narrow the doubles as they take them; at factor 1 it asks its inner
        processor, which is given the block as it comes. */
    bool readsDoublesAsFloat() const override;

protected:
    enum class Direction
    {
        innerRateIsHigher,
        innerRateIsLower
    };

    FIRResamplingWrapper (Direction innerDirection, int largestFactor, const FIRFilterDescriptor& filters,
                          float sampleRate);

private:
    template <typename Sample>
    using Inputs = std::span<const Sample* const>;
    template <typename Sample>
    using Outputs = std::span<Sample* const>;

    struct Channel
    {
        Interpolator<T> up;
        Decimator<T> down;
        // At twice the rate. At half of it the inner processor works in place, in the up filter's window.
        std::vector<T> innerInput, innerOutput;
    };

    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int n) override;
    void resetState() override;
    void tempoChanged (float beatsPerMinute) override;

    void renderMono (const double* input, double* output, int n) override;
    void renderMono (const float* input, float* output, int n) override;
    void renderMonoToStereo (const double* input, double* left, double* right, int n) override;
    void renderMonoToStereo (const float* input, float* left, float* right, int n) override;
    void renderStereo (const double* inLeft, const double* inRight, double* outLeft, double* outRight, int n) override;
    void renderStereo (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int n) override;

    bool isOversampling() const { return direction == Direction::innerRateIsHigher; }
    float getInnerRateRatio() const;
    template <typename Sample>
    void render (Inputs<Sample> inputs, Outputs<Sample> outputs, int n);
    template <typename Sample>
    void runInner (Inputs<Sample> inputs, Outputs<Sample> outputs, int n);
    T* getInnerInput (std::size_t side);
    T* getInnerOutput (std::size_t side);

    const Direction direction;
    const int maximumFactor;
    int factor, filterLatency = 0;
    std::vector<Channel> channels;
    std::unique_ptr<AudioProcessor> inner;
};

extern template class FIRResamplingWrapper<float>;
extern template class FIRResamplingWrapper<double>;
} // namespace Halden
