/*
 * Defines a base for consumers of a sample stream and a variant that works on overlapping frames.
 * Blocks enter through add, which passes them to a subclass's process, and getResult reads the
 * outcome. The framed variant gathers samples in a CircularBuffer first, so process gets one full
 * frame at a time and the base's own total stays at zero.
 */
#pragma once

#include "halden/dsp/spectral/CircularBuffer.h"

#include <cstdint>

namespace Halden
{
/** Consumes a stream of samples and yields a result. */
template <typename T, typename Output = T*>
class Accumulator
{
public:
    virtual ~Accumulator() = default;

    virtual void reset()
    {
        total = 0;
        onReset();
    }

    /** How many samples the result stands for. */
    virtual std::uint64_t getLength() const { return total; }

    virtual void add (const T* samples, int count)
    {
        process (samples, count);
        total += static_cast<std::uint64_t> (count);
    }

    virtual void getResult (Output output) const = 0;

protected:
    virtual void process (const T* samples, int count) = 0;
    virtual void onReset() {}

private:
    std::uint64_t total = 0;
};

/** An accumulator that cuts the stream into overlapping frames and processes each one as it completes. */
template <typename T, typename Output = T*>
class BufferedAccumulator : public Accumulator<T, Output>
{
public:
    BufferedAccumulator (int frameSize, int hopSize) : frame (frameSize), hop (hopSize) {}

    void reset() override
    {
        // Calls onReset too, which therefore runs before the frame and its counters are cleared.
        Accumulator<T, Output>::reset();
        frame.clear();
        fill = 0;
        frameCount = 0;
    }

    std::uint64_t getLength() const override
    {
        if (frameCount == 0)
            return 0;

        // Samples of an unfinished frame don't count: with a frame of 4 and a hop of 2, 7 samples
        // complete 2 frames and give 2 * 1 + 4 = 6.
        return static_cast<std::uint64_t> (hop) * (frameCount - 1) + static_cast<std::uint64_t> (frame.size());
    }

    void add (const T* samples, int count) override
    {
        for (int done = 0; done < count;)
        {
            // The hop must lie between 1 and the frame size: zero would keep the loop from
            // advancing, and a larger one could write more than the frame holds.
            const int chunk = std::min ({ count - done, hop, frame.size() - fill });
            frame.write (samples + done, chunk);
            done += chunk;
            fill += chunk;

            if (fill == frame.size())
            {
                this->process (frame.data(), frame.size());
                ++frameCount;
                fill -= hop;
            }
        }
    }

    std::uint64_t getFrameCount() const { return frameCount; }

private:
    CircularBuffer<T> frame;
    std::uint64_t frameCount = 0;
    int hop, fill = 0;
};
} // namespace Halden
