#pragma once

#include "halden/dsp/resampling/FFTConvolutionFIRUndersamplerWrapper.h"
#include "korvex/modules/equaliser/KorvexMatchingEqIRConvolver.h"

#include <string_view>

namespace Halden
{
/** The chain's matching EQ: two convolvers that run at a half or a quarter of the chain's rate, so that the cost of
    their long kernels does not grow with the oversampling.
*/
class MatchingEq
{
public:
    explicit MatchingEq (float sampleRate);

    /** What the chain runs, resets and gives its block size. */
    AudioProcessor& getProcessor() { return outerUndersampler; }

    float getLatency() const { return outerUndersampler.getCurrentLatency(); }
    void setSampleRate (float rate);

    /** One response for both channels, or two joined by "|". Each is Base64 of 32-bit floats: its rate, then its
        samples. An empty or damaged one makes its channel transparent.
    */
    void setResponses (std::string_view text);

    /** Linear; for any thread. */
    void setOutputGain (float gain);

private:
    using Convolver = KorvexMatchingEqIRConvolver<float>;
    using Undersampler = FFTConvolutionFIRUndersamplerWrapper<float, 1>;

    Undersampler outerUndersampler;
    std::array<Convolver*, 2> convolvers {};
};
} // namespace Halden
