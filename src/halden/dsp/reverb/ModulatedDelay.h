#pragma once

#include "halden/dsp/delay/DelayLine.h"
#include "halden/dsp/delay/DelayTaps.h"
#include "halden/dsp/delay/LowFrequencyOscillator.h"

/** A vibrato: a delay of about 1 ms that a sine shortens, at full depth to nothing. At depth 0 the delay stays.
    Allocates only for a new rate or block size. */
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
        const int delay = std::max (1, Halden::roundToSamples (delayAtReferenceRate * rate / referenceRate));

        // A delay that the ring of twice the first one's length would have had to grow for starts on silence, as that
        // ring would, whatever room the line has for blocks.
        const int grownSize = getSizeThatHolds (delay, tapRingSize);

        if (grownSize != tapRingSize)
        {
            tapRingSize = grownSize;
            line.clear();
        }

        line.setDelaySamples (delay);
        makeRoomForBlocks();
    }

    /** Gives the line room for a block beside the taps, so that a still tap takes it in one run. */
    void setMaximumBlockSize (int n)
    {
        longestBlock = n;
        makeRoomForBlocks();
    }

    void reset()
    {
        oscillator.reset();
        line.clear();
    }

    float processSample (float input)
    {
        const float age = findTapAge (oscillator.next(), getLongest());
        line.push (input);
        return line.readInterpolated (age);
    }

    /** The same as processSample for each sample in turn, in place. */
    void process (float* samples, int n)
    {
        if (! isStill())
            return sweep (samples, n);

        readStill (samples, n);
        oscillator.skip (n);
    }

    /** process on two vibratos: two still ones read their taps, and then both phases move on. */
    static void processPair (ModulatedDelay& left, ModulatedDelay& right, float* leftSamples, float* rightSamples,
                             int n)
    {
        if (! left.isStill() || ! right.isStill())
        {
            left.process (leftSamples, n);
            right.process (rightSamples, n);
            return;
        }

        left.readStill (leftSamples, n);
        right.readStill (rightSamples, n);
        LowFrequencyOscillator::skipBoth (left.oscillator, right.oscillator, n);
    }

    /** Where a still vibrato takes a block of n that is written there, in one piece of its ring beside the ages that
        its tap reads, so that takeStillTaps needs no copy in. Null where it is not still or has no such room. */
    float* getRoomForBlock (int n)
    {
        return isStill() && n <= getStillRun() ? line.getRoomForInputs (n, static_cast<int> (getStillAge()) + 1)
                                               : nullptr;
    }

    /** Where a still vibrato's taps of a block lie: in a run of the n + 1 samples that they read, oldest first, tap i
        being (run.at (i) - run.at (i + 1)) * weight + run.at (i + 1), as readInterpolated gives it. */
    struct StillTaps
    {
        Halden::DelayLine<float>::Delayed run;
        float weight;
    };

    /** process for a still vibrato whose block was written where getRoomForBlock told: the line and the phase move
        on by the block, and the taps are left where they lie, until the next block. */
    StillTaps takeStillTaps (int n)
    {
        const auto taps = takeStillTapsInLine (n);
        oscillator.skip (n);
        return taps;
    }

    /** takeStillTaps on two vibratos. */
    static std::array<StillTaps, 2> takeStillTapsOfPair (ModulatedDelay& left, ModulatedDelay& right, int n)
    {
        const std::array taps { left.takeStillTapsInLine (n), right.takeStillTapsInLine (n) };
        LowFrequencyOscillator::skipBoth (left.oscillator, right.oscillator, n);
        return taps;
    }

private:
    // The tap's age while the sine is flat, and how many pushes the ring keeps beside it.
    double getStillAge() const { return findTapAge (oscillator.getOffset(), getLongest()); }

    float getLongest() const { return static_cast<float> (line.getDelay()); }

    /** The age of the tap at a value of the sine, in float: the longest age less a sample short of it times the value.
     */
    static float findTapAge (float value, float longest)
    {
        return Halden::TapLanes::findTapAge<Halden::TapLanes::OneLane<float>> (value, longest, longest - 1);
    }

    int getStillRun() const { return line.getRingSize() - static_cast<int> (getStillAge()) - 1; }

    bool isStill() const { return oscillator.isFlat() && getStillRun() > 0; }

    /** A still tap lets the block go in a run at a time, as much as the ring keeps of the taps. The phase stays. */
    void readStill (float* samples, int n)
    {
        const double stillAge = getStillAge();
        const int wholeAge = static_cast<int> (stillAge), run = getStillRun();

        for (int done = 0; done < n; done += run)
        {
            const int count = std::min (run, n - done);
            float* stretch = samples + done;
            line.push (stretch, count);
            Halden::DelayTaps::readStillTaps (line, wholeAge, static_cast<float> (stillAge - wholeAge), stretch, count);
        }
    }

    /** The push of a block that is in the ring already only moves the write position on. */
    StillTaps takeStillTapsInLine (int n)
    {
        const double stillAge = getStillAge();
        const int wholeAge = static_cast<int> (stillAge);
        line.push (line.getRoomForInputs (n, wholeAge + 1), n);
        return StillTaps { line.findAgesAcrossEnd (wholeAge + n, n + 1), static_cast<float> (stillAge - wholeAge) };
    }

    void sweep (float* samples, int n)
    {
        const float longest = getLongest();
        auto cursor = line.getCursor();
        auto swept = oscillator;

        for (int i = 0; i < n; ++i)
        {
            cursor.push (samples[i]);
            samples[i] = cursor.readInterpolated (findTapAge (swept.next(), longest));
        }

        line.moveTo (cursor);
        oscillator = swept;
    }

    /** A ring that grows for blocks keeps its history, and takes a power of two for its size, with its write position
        at the start: blocks whose length divides that size, as the prepared one mostly does, then go in one piece. */
    void makeRoomForBlocks()
    {
        const int keptAges = line.getDelay() + 1;

        if (line.getRingSize() >= keptAges + longestBlock)
            return;

        Halden::DelayLine<float> larger (0, line.getSampleRate());
        larger.ensureCapacity (keptAges + longestBlock - 1);
        larger.copyHistoryFrom (line, 1, 1, line.getRingSize(), [] (float sample) { return sample; });
        larger.setDelaySamples (line.getDelay());
        line = std::move (larger);
    }

    /** The size that a ring doubles to until it holds a delay. */
    static int getSizeThatHolds (int delay, int size)
    {
        while (size <= delay)
            size *= 2;

        return size;
    }

    static constexpr float referenceRate = 44100;
    static constexpr int delayAtReferenceRate = 45;

    LowFrequencyOscillator oscillator { 1, referenceRate };
    Halden::DelayLine<float> line { delayAtReferenceRate, referenceRate };
    int tapRingSize = line.getRingSize(), longestBlock = 0;
};
