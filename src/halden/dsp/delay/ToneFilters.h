#pragma once

#include "halden/dsp/filters/MatchedBiquad.h"
#include "halden/dsp/filters/Nyquist.h"

namespace Halden
{
/** The high-pass and low-pass in one channel's wet path of the delay or the reverb. They start wide open, and give
    their own output alone: nothing blends in the input. The delay low-passes first, the reverb high-passes first. */
class ToneFilters
{
public:
    /** Which section takes the input. */
    enum class Order
    {
        lowPassFirst,
        highPassFirst
    };

    /** The first section's output is rounded to float on its way to the second. */
    explicit ToneFilters (float sampleRate, Order order = Order::lowPassFirst)
        : isHighPassFirst (order == Order::highPassFirst)
    {
        setSampleRate (sampleRate);
    }

    void setSampleRate (float rate)
    {
        design (highPass, MatchedBiquad::Type::highPass, highPassHz, rate);
        design (lowPass, MatchedBiquad::Type::lowPass, lowPassHz, rate);
    }

    void setHighPassFrequency (float hertz)
    {
        highPassHz = hertz;
        design (highPass, highPass.type, hertz, highPass.sampleRate);
    }

    void setLowPassFrequency (float hertz)
    {
        lowPassHz = hertz;
        design (lowPass, lowPass.type, hertz, lowPass.sampleRate);
    }

    void reset()
    {
        highPass.reset();
        lowPass.reset();
    }

    /** process on two channels' filters, their four sections' recursions side by side in a vector. Each kernel has
        one arithmetic, that of process on each side: the portable kernel rounds every product and sum, the fastest
        fuses each product into its sum. Both take their sections in the same order. The inputs may be the outputs. */
    static void processPair (ToneFilters& left, ToneFilters& right, const float* inLeft, const float* inRight,
                             float* outLeft, float* outRight, int n);

    /** The first section and then the second on each sample in turn, with the two sections' recursions side by side
        in a vector. The input may be the output. */
    void process (const float* input, float* output, int n);

private:
    static void design (MatchedBiquad& filter, MatchedBiquad::Type type, float hertz, float rate)
    {
        filter.type = type;
        filter.sampleRate = rate;
        filter.frequency = keepBelowNyquist (hertz, rate);
        filter.computeCoefficients();
    }

    MatchedBiquad& getFirst() { return isHighPassFirst ? highPass : lowPass; }
    MatchedBiquad& getSecond() { return isHighPassFirst ? lowPass : highPass; }

    bool isHighPassFirst;
    float highPassHz = 10, lowPassHz = 22000;
    MatchedBiquad highPass, lowPass;
};
} // namespace Halden
