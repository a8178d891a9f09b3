#pragma once

#include "halden/core/processors/ProgrammableSpecializedAudioProcessor.h"
#include "halden/dsp/ConcurrentObject.h"
#include "halden/dsp/convolution/FFTConvolver.h"

#include <memory>
#include <mutex>

namespace Halden
{
/** One channel of the matching EQ: a captured filter, convolved without latency, and an output gain.

    The filter may be set on any thread while audio runs, and is heard from the next block. One made for another
    rate is replaced by its minimum-phase form, and so is any filter when the rate is set.
*/
template <typename T>
class KorvexMatchingEqIRConvolver : public ProgrammableSpecializedAudioProcessor<T>
{
public:
    /** Starts transparent. */
    explicit KorvexMatchingEqIRConvolver (float sampleRate);

    /** A response that is empty, too long, not finite, or at an impossible rate makes the filter transparent. */
    void setImpulseResponse (const T* response, int length, float responseRate);
    void resetToDefault();

    /** Linear; for any thread. */
    void setOutputGain (T gain) { outputGain = gain; }
    T getOutputGain() const { return outputGain; }

private:
    void sampleRateChanged (float rate) override;
    void maximumBlockSizeChanged (int n) override;
    void resetState() override;
    void renderMono (const T* input, T* output, int n) override;

    void publishKernel();

    std::mutex rebuildLock;                // guards the next three, and the writing side of the convolvers
    std::vector<T> storedResponse, kernel; // as given, and as played; empty while transparent
    float storedRate = 0;

    ConcurrentObject<std::unique_ptr<FFTConvolver<T, 1>>> convolvers; // null while transparent
    RelaxedAtomic<T> outputGain { 1 };
};

extern template class KorvexMatchingEqIRConvolver<float>;
} // namespace Halden
