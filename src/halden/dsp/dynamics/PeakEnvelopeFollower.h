#pragma once

#include <atomic>
#include <cstdint>

/** Follows one channel's level for a meter: an envelope that rises at once and falls by the release time, a held
    peak and a mean square. getEnvelope() may be called from any thread; the rest belongs to the audio thread.
    Never allocates.
*/
class PeakEnvelopeFollower
{
public:
    PeakEnvelopeFollower (double holdTimeMs, double releaseTimeMs, float sampleRate = 44100.0f);

    /** The levels stay. */
    void setSampleRate (float sampleRate);

    /** Clears the statistics. The envelope stays if it is finite, so that a meter does not jump. */
    void reset();

    /** Returns the sample unchanged. */
    double process (double sample);
    void processBlock (const double* samples, int numSamples);

    /** The same as processBlock on each, and faster: the two followers' levels move side by side. */
    static void processBlocks (PeakEnvelopeFollower& first, const double* firstSamples, PeakEnvelopeFollower& second,
                               const double* secondSamples, int numSamples);

    /** Moves only the two envelopes, with the same bits as processBlocks, for owners that read nothing else: the
        held peaks, statistics and hold counters stay where they were. */
    static void followEnvelopes (PeakEnvelopeFollower& first, const double* firstSamples, PeakEnvelopeFollower& second,
                                 const double* secondSamples, int numSamples);

    double getEnvelope() const { return envelope.load (std::memory_order_relaxed); }
    double getMaximum() const { return statistics.maximum; }
    double getHeldPeak() const { return statistics.heldPeak; }
    double getSumOfSquares() const { return statistics.sumOfSquares; }
    double getMeanSquare() const { return statistics.meanSquare; }
    std::int64_t getSampleCount() const { return statistics.sampleCount; }

private:
    struct Run;

    struct Statistics
    {
        double maximum = 0, heldPeak = 0, sumOfSquares = 0, meanSquare = 0;
        std::int64_t sampleCount = 0;
    };

    double holdMs, releaseMs;
    double releaseCoefficient = 0, meanSquareCoefficient = 0;
    std::int64_t holdSamples = 0, holdCounter = 0;

    Statistics statistics;
    std::atomic<double> envelope { 0.0 };
};
