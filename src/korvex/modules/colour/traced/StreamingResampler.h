#pragma once

#include <cstdint>
#include <vector>

/** Converts between two whole sample rates with a 24-tap Lanczos kernel. Allocates only at construction. */
class StreamingResampler
{
public:
    /** No more than `longestPush` samples may be pushed between two pulls. */
    StreamingResampler (float inputRate, float outputRate, int longestPush);

    void push (double sample);

    /** How many samples to push before the next one can be pulled. */
    int inputsRequired() const;

    /** Writes up to `count` samples, and returns how many there were. */
    int pull (double* destination, int count);

    /** Silences what is buffered, and keeps the timing. */
    void clearHistory();

private:
    const double* kernel;
    std::vector<double> ring; // two copies back to back, so that the taps never wrap
    std::int64_t ringSize, writeIndex = 0;

    // Time counts in ticks of which both sample periods are whole multiples.
    std::int64_t inputTicks, outputTicks, bufferedTicks = 0;
};
