/*
 * Multiplies a stored impulse response by an envelope and hands it to a running convolver in
 * portions. setShape brings in the early part and marks the late segments as pending, and
 * reshapeNextSegment then does one per call, front to back. Each shape is worked out from the
 * untouched response, so envelopes never pile up.
 */
#include "halden/dsp/reverb/ReshapableConvolver.h"

#include "halden/core/parameters/ParameterRange.h"

#include <cmath>

namespace Halden
{
namespace
{
constexpr float fadeInCurveShape = 4.5f;
}

ReshapableConvolver::ReshapableConvolver (std::vector<float> response, int headBlockSize)
    : unshaped (std::move (response)),
      shaped (unshaped)
{
    convolver.init (headBlockSize, convolver.getTailBlockSize(), unshaped.data(), static_cast<int> (unshaped.size()));
}

void ReshapableConvolver::setShape (const ResponseShape& newShape)
{
    if (newShape == shape)
        return;

    shape = newShape;
    shapeRange (0, convolver.getEarlyLength());
    convolver.updateEarlyValues (shaped.data());
    pendingSegments = convolver.getLateTailSegmentCount();
}

void ReshapableConvolver::reshapeNextSegment()
{
    if (pendingSegments == 0)
        return;

    // The count drops after the subtraction: of 5 segments with 5 pending, this picks segment 0
    // and leaves 4.
    const int segment = convolver.getLateTailSegmentCount() - pendingSegments--;
    const int start = convolver.getEarlyLength() + segment * convolver.getTailBlockSize();
    shapeRange (start, std::min (start + convolver.getTailBlockSize(), static_cast<int> (unshaped.size())));
    convolver.updateLateTailSegment (shaped.data() + convolver.getEarlyLength(), segment);
}

void ReshapableConvolver::shapeRange (int start, int end)
{
    const float* source = unshaped.data();
    float* target = shaped.data();
    const double decayPerSample = std::exp (-static_cast<double> (shape.decayRate));
    double gain = std::pow (decayPerSample, start);

    for (int i = start; i < end; ++i, gain *= decayPerSample)
        target[i] = static_cast<float> (source[i] * gain);

    // A fade of 5 samples scales samples 0 to 3 and leaves sample 4 whole; 0 or 1 skips the loop,
    // and so the division.
    const int fadeEnd = std::min (shape.fadeInSamples, static_cast<int> (unshaped.size())) - 1;

    for (int i = start; i < std::min (end, fadeEnd); ++i)
        target[i] *=
            ParameterRange::applySCurve (static_cast<float> (i) / static_cast<float> (fadeEnd), fadeInCurveShape);
}
} // namespace Halden
