#pragma once

#include <emmintrin.h>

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

    /** Moves two followers' envelopes one sample at a time, inside an owner's own loop, with the same bits as
        followEnvelopes. The envelopes are stored when it is finished. */
    class EnvelopePair
    {
    public:
        EnvelopePair (PeakEnvelopeFollower& firstToFollow, PeakEnvelopeFollower& secondToFollow);

        void take (double firstSample, double secondSample)
        {
            const auto magnitude = _mm_andnot_pd (_mm_set1_pd (-0.0), _mm_set_pd (secondSample, firstSample));
            const auto falling = _mm_add_pd (_mm_mul_pd (peak, keep), _mm_mul_pd (magnitude, fall));
            const auto rises = _mm_cmpgt_pd (magnitude, peak);
            peak = _mm_or_pd (_mm_and_pd (rises, magnitude), _mm_andnot_pd (rises, falling));
        }

        void finish();

    private:
        PeakEnvelopeFollower &first, &second;
        const __m128d fall, keep;
        __m128d peak;
    };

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
