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
    /** What the first section hands on to the second: its output in double, or rounded to float (as the delay and
        the reverb do). */
    enum class Between
    {
        inDouble,
        inFloat
    };

    /** Which section takes the input. */
    enum class Order
    {
        lowPassFirst,
        highPassFirst
    };

    explicit ToneFilters (float sampleRate, Between between = Between::inDouble, Order order = Order::lowPassFirst)
        : roundsBetween (between == Between::inFloat),
          isHighPassFirst (order == Order::highPassFirst)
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

    float processSample (float input)
    {
        const double once = getFirst().processSample (input);
        return static_cast<float> (
            getSecond().processSample (roundsBetween ? static_cast<double> (static_cast<float> (once)) : once));
    }

    /** process on two channels' filters, their four sections' recursions side by side in a vector: the same bits with
        the portable kernels, and within rounding with the fastest, which fuse each product into its sum. Both take
        their sections in the same order and hand on between them alike. The inputs may be the outputs. */
    static void processPair (ToneFilters& left, ToneFilters& right, const float* inLeft, const float* inRight,
                             float* outLeft, float* outRight, int n);

    /** The same as processSample for each sample in turn, with the two sections' recursions side by side in a
        vector. The input may be the output. */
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

    bool roundsBetween, isHighPassFirst;
    float highPassHz = 10, lowPassHz = 22000;
    MatchedBiquad highPass, lowPass;
};
} // namespace Halden
