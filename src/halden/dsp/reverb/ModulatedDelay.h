#pragma once

#include "halden/dsp/delay/DelayLine.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"

/** A vibrato: a delay of about 1 ms that a sine shortens, at full depth to nothing. At depth 0 the delay stays. */
class ModulatedDelay
{
public:
    explicit ModulatedDelay (float sampleRate)
    {
        setDepth (0);
        setSampleRate (sampleRate);
    }

    /** From 0 to 1. */
    void setDepth (float depth) { oscillator.setDepthAndOffset (0.5f * depth, 0.5f * depth); }
    void setRate (float hertz) { oscillator.setRate (hertz); }

    void setSampleRate (float rate)
    {
        oscillator.setSampleRate (rate);
        line.setDelaySamples (std::max (1, Halden::roundToSamples (delayAtReferenceRate * rate / referenceRate)));
    }

    void reset()
    {
        oscillator.reset();
        line.clear();
    }

    float processSample (float input)
    {
        const auto longest = static_cast<float> (line.getDelay());
        line.push (input);
        return line.readInterpolated (longest - oscillator.next() * (longest - 1));
    }

    /** The same as processSample for each sample in turn, in place. */
    void process (float* samples, int n)
    {
        const auto longest = static_cast<float> (line.getDelay());

        // A still tap lets the block go in a run at a time, as much as the ring keeps of the taps.
        const double stillAge = longest - oscillator.getOffset() * (longest - 1);
        const int run = line.getRingSize() - static_cast<int> (stillAge) - 1;

        auto sweep = oscillator;

        if (sweep.isFlat() && run > 0)
        {
            const int wholeAge = static_cast<int> (stillAge);

            for (int done = 0; done < n; done += run)
            {
                const int count = std::min (run, n - done);
                float* stretch = samples + done;
                line.push (stretch, count);
                line.readInterpolatedRun (wholeAge, stillAge - wholeAge, stretch, count);
            }

            sweep.skip (n);
            oscillator = sweep;
            return;
        }

        auto cursor = line.getCursor();

        for (int i = 0; i < n; ++i)
        {
            cursor.push (samples[i]);
            samples[i] = cursor.readInterpolated (longest - sweep.next() * (longest - 1));
        }

        line.moveTo (cursor);
        oscillator = sweep;
    }

private:
    static constexpr float referenceRate = 44100;
    static constexpr int delayAtReferenceRate = 45;

    LowFrequencyOscillator oscillator { 1, referenceRate };
    Halden::DelayLine<float> line { delayAtReferenceRate, referenceRate };
};
