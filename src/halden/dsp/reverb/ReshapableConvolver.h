#pragma once

#include "halden/dsp/convolution/FFTConvolverDualBlock.h"

namespace Halden
{
/** An envelope for an impulse response. */
struct ResponseShape
{
    float decayRate = 0; ///< Sample i is multiplied by exp (-i * decayRate).
    int fadeInSamples = 0;

    bool operator== (const ResponseShape&) const = default;
};

/** A long convolver whose response can be given another envelope while it plays: the early part at once, the late
    tail a segment at a time. Only the constructor allocates.
*/
class ReshapableConvolver
{
public:
    /** The head takes the response's first taps in blocks of this size (see FFTConvolverDualBlock). */
    ReshapableConvolver (std::vector<float> response, int headBlockSize);

    /** Does nothing when the shape is the one in use. */
    void setShape (const ResponseShape& newShape);

    /** Brings one more segment of the late tail into shape, if any is left. */
    void reshapeNextSegment();

    /** Whether segments of the late tail still wait for reshapeNextSegment. */
    bool isReshaping() const { return pendingSegments > 0; }

    void process (float* samples, int n) { convolver.process (samples, samples, n); }

    /** The same from an input into another array. */
    void process (const float* input, float* output, int n) { convolver.process (input, output, n); }
    void reset() { convolver.reset(); }

private:
    void shapeRange (int start, int end);

    std::vector<float> unshaped, shaped;
    FFTConvolverDualBlock<float, 1> convolver;
    ResponseShape shape;
    int pendingSegments = 0;
};
} // namespace Halden
