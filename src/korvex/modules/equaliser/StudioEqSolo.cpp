/*
 * Isolates the region of a soloed filter with a high-pass at its lower edge and a low-pass at its
 * upper one, run in series. The region is worked out from a band's shape, frequency and Q, or
 * given directly for a cut filter.
 */
#include "korvex/modules/equaliser/StudioEqSolo.h"

namespace Halden
{
namespace
{
constexpr float lowestEdgeHz = 18.0f;
constexpr float highestEdgeHz = 21950.0f;

void setEdge (ButterworthFilter<16>& filter, std::optional<float> edge)
{
    // An open side is bypassed and keeps its old cutoff, unused until an edge returns.
    filter.setBypassed (! edge.has_value());

    if (edge.has_value())
        filter.setCutoff (*edge);
}
} // namespace

StudioEqSolo::Region StudioEqSolo::regionOfBand (StudioEqBand::Shape shape, float frequency, float q)
{
    using Shape = StudioEqBand::Shape;

    switch (shape)
    {
        case Shape::lowPass: return { .high = frequency };
        case Shape::highPass: return { .low = frequency };
        // A shelf still acts beyond its frequency, so the region runs an octave past it: at 1000
        // Hz, a low shelf plays up to 2000 Hz and a high shelf from 500 Hz.
        case Shape::lowShelf: return { .high = std::min (2.0f * frequency, highestEdgeHz) };
        case Shape::highShelf: return { .low = std::max (frequency / 2.0f, lowestEdgeHz) };
        default: break;
    }

    // Edges that lie frequency / Q apart, with the frequency as their geometric mean.
    const float halfWidth = frequency / (2.0f * q);
    // For 1000 Hz and a Q of 1, halfWidth is 500 and spread about 2.236, giving edges near 618 and
    // 1618 Hz.
    const float spread = std::sqrt (4.0f * q * q + 1.0f);
    return { std::max ((spread - 1.0f) * halfWidth, lowestEdgeHz),
             std::min ((spread + 1.0f) * halfWidth, highestEdgeHz) };
}

StudioEqSolo::StudioEqSolo (float sampleRate)
    : highPass (ButterworthType::highPass, sampleRate),
      lowPass (ButterworthType::lowPass, sampleRate)
{
}

void StudioEqSolo::setSampleRate (float rate)
{
    highPass.setSampleRate (rate);
    lowPass.setSampleRate (rate);
}

void StudioEqSolo::setRegion (const Region& region)
{
    setEdge (highPass, region.low);
    setEdge (lowPass, region.high);
}

void StudioEqSolo::reset()
{
    highPass.reset();
    lowPass.reset();
}

void StudioEqSolo::process (const double* input, double* output, int numSamples)
{
    highPass.processBlock (input, output, numSamples);
    lowPass.processBlock (output, output, numSamples);
}
} // namespace Halden
