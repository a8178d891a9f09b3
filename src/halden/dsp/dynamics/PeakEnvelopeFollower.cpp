/*
 * Tracks the levels of one channel, or of two channels at once in the lanes of SSE2 vectors. Each
 * block copies the follower's levels into a Run, advances them sample by sample and writes them
 * back at the end, so other threads see the envelope change once per block. processBlocks()
 * repeats the arithmetic of Run::take() in vector form, and EnvelopePair carries the envelope part
 * alone. A change to the arithmetic in one of these has to be made in the others, or their results
 * drift apart.
 */
#include "halden/dsp/dynamics/PeakEnvelopeFollower.h"

#include "halden/dsp/dynamics/Ballistics.h"

#include <emmintrin.h>

#include <algorithm>
#include <utility>

namespace
{
constexpr double meanSquareTimeMs = 300.0;
// The held peak, once its hold has run out, closes this many times the envelope's fraction of the
// gap per sample.
constexpr double heldPeakFallFactor = 3.0;
} // namespace

PeakEnvelopeFollower::PeakEnvelopeFollower (double holdTimeMs, double releaseTimeMs, float sampleRate)
    : holdMs (holdTimeMs),
      releaseMs (releaseTimeMs)
{
    setSampleRate (sampleRate);
}

void PeakEnvelopeFollower::setSampleRate (float sampleRate)
{
    meanSquareCoefficient = Halden::onePoleCoefficient<double> (meanSquareTimeMs, sampleRate);
    releaseCoefficient = Halden::onePoleCoefficient<double> (releaseMs, sampleRate);
    // The fraction is cut off: 500 ms at 44100 Hz gives 22050 samples. A hold already under way
    // keeps its old count, and the new length applies from the next new peak.
    holdSamples = static_cast<std::int64_t> (holdMs / 1000.0 * sampleRate);
}

void PeakEnvelopeFollower::reset()
{
    // The hold counter is not cleared, but any sample other than zero exceeds the cleared held
    // peak and starts it afresh.
    statistics = {};

    // An infinite or NaN envelope cannot decay, because the falling formula yields a non-finite
    // value again, so it has to be replaced here.
    if (! std::isfinite (getEnvelope()))
        envelope.store (0.0, std::memory_order_relaxed);
}

double PeakEnvelopeFollower::process (double sample)
{
    processBlock (&sample, 1);
    return sample;
}

/** One follower's levels while a block goes by, held apart from the follower so that they can stay in registers. */
struct PeakEnvelopeFollower::Run
{
    explicit Run (const PeakEnvelopeFollower& follower)
        : fall (follower.releaseCoefficient),
          heldFall (heldPeakFallFactor * fall),
          averaging (follower.meanSquareCoefficient),
          holdSamples (follower.holdSamples),
          levels (follower.statistics),
          holdLeft (follower.holdCounter),
          peak (follower.getEnvelope())
    {
    }

    void take (double sample)
    {
        const double magnitude = std::abs (sample);
        const double power = magnitude * magnitude;

        levels.maximum = std::max (levels.maximum, magnitude);
        levels.sumOfSquares += power;
        levels.meanSquare = levels.meanSquare * (1.0 - averaging) + power * averaging;
        ++levels.sampleCount;

        // With a fall of 0.1 and a peak of 1.0, a magnitude of 0.5 gives 0.9 + 0.05 = 0.95. The
        // envelope falls towards the present magnitude, not towards zero.
        peak = magnitude > peak ? magnitude : peak * (1.0 - fall) + magnitude * fall;

        // A magnitude equal to the held peak does not restart the hold. With holdSamples at 2, the
        // two samples after a peak count down to 0 and the third is the first to lower it.
        if (magnitude > levels.heldPeak)
        {
            levels.heldPeak = magnitude;
            holdLeft = holdSamples;
        }
        else if (holdLeft > 0)
        {
            --holdLeft;
        }
        else
        {
            levels.heldPeak = levels.heldPeak * (1.0 - heldFall) + magnitude * heldFall;
        }
    }

    // Until this runs the follower still has its old levels. Relaxed order is enough for the
    // envelope, since readers on other threads take that one value and nothing that depends on it.
    void finish (PeakEnvelopeFollower& follower) const
    {
        follower.statistics = levels;
        follower.holdCounter = holdLeft;
        follower.envelope.store (peak, std::memory_order_relaxed);
    }

    // Members are initialised in the order of declaration, so fall has to stay before heldFall,
    // which is computed from it.
    const double fall, heldFall, averaging;
    const std::int64_t holdSamples;
    Statistics levels;
    std::int64_t holdLeft;
    double peak;
};

void PeakEnvelopeFollower::processBlock (const double* samples, int numSamples)
{
    Run run (*this);

    for (int i = 0; i < numSamples; ++i)
        run.take (samples[i]);

    run.finish (*this);
}

namespace
{
// _mm_set_pd takes the high lane first, so the swap puts the first follower in the low lane. The
// unpacking after the loop relies on that.
__m128d pair (double first, double second)
{
    return _mm_set_pd (second, first);
}

/** Where the mask is set the first value, elsewhere the second. */
__m128d select (__m128d mask, __m128d ifSet, __m128d otherwise)
{
    return _mm_or_pd (_mm_and_pd (mask, ifSet), _mm_andnot_pd (mask, otherwise));
}
} // namespace

// The two runs' take(), one in each lane of a vector: the same operations, so the same bits. The hold counters count
// in doubles, which hold them exactly.
void PeakEnvelopeFollower::processBlocks (PeakEnvelopeFollower& first, const double* firstSamples,
                                          PeakEnvelopeFollower& second, const double* secondSamples, int numSamples)
{
    // The followers must be two different objects: each run starts from its own copy, and with one
    // object the second finish() would overwrite the first.
    Run firstRun (first), secondRun (second);

    const auto fall = pair (firstRun.fall, secondRun.fall);
    const auto keep = pair (1.0 - firstRun.fall, 1.0 - secondRun.fall);
    const auto heldFall = pair (firstRun.heldFall, secondRun.heldFall);
    const auto heldKeep = pair (1.0 - firstRun.heldFall, 1.0 - secondRun.heldFall);
    const auto averaging = pair (firstRun.averaging, secondRun.averaging);
    const auto averagingKeep = pair (1.0 - firstRun.averaging, 1.0 - secondRun.averaging);
    const auto holdSamples = pair ((double) firstRun.holdSamples, (double) secondRun.holdSamples);
    const auto signBits = _mm_set1_pd (-0.0), zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0);

    auto maximum = pair (firstRun.levels.maximum, secondRun.levels.maximum);
    auto heldPeak = pair (firstRun.levels.heldPeak, secondRun.levels.heldPeak);
    auto sumOfSquares = pair (firstRun.levels.sumOfSquares, secondRun.levels.sumOfSquares);
    auto meanSquare = pair (firstRun.levels.meanSquare, secondRun.levels.meanSquare);
    auto holdLeft = pair ((double) firstRun.holdLeft, (double) secondRun.holdLeft);
    auto peak = pair (firstRun.peak, secondRun.peak);

    for (int i = 0; i < numSamples; ++i)
    {
        // Only the sign bit is set in -0.0, so clearing it gives the absolute value.
        const auto magnitude = _mm_andnot_pd (signBits, pair (firstSamples[i], secondSamples[i]));
        const auto power = _mm_mul_pd (magnitude, magnitude);

        // The operand order matters: _mm_max_pd returns its second operand when either is NaN, so
        // a NaN sample leaves the maximum as it was, as std::max does in take().
        maximum = _mm_max_pd (magnitude, maximum);
        sumOfSquares = _mm_add_pd (sumOfSquares, power);
        meanSquare = _mm_add_pd (_mm_mul_pd (meanSquare, averagingKeep), _mm_mul_pd (power, averaging));

        const auto falling = _mm_add_pd (_mm_mul_pd (peak, keep), _mm_mul_pd (magnitude, fall));
        peak = select (_mm_cmpgt_pd (magnitude, peak), magnitude, falling);

        const auto rises = _mm_cmpgt_pd (magnitude, heldPeak);
        // Leaving out the lanes that rise mirrors the else-if in take(), so a new peak is never
        // counted down in the sample that sets it.
        const auto holds = _mm_andnot_pd (rises, _mm_cmpgt_pd (holdLeft, zero));
        const auto heldFalling = _mm_add_pd (_mm_mul_pd (heldPeak, heldKeep), _mm_mul_pd (magnitude, heldFall));
        heldPeak = select (rises, magnitude, select (holds, heldPeak, heldFalling));
        // Both masks were taken before the held peak and the counter changed, so the two updates
        // act on the same decision.
        holdLeft = select (rises, holdSamples, select (holds, _mm_sub_pd (holdLeft, one), holdLeft));
    }

    for (auto [run, lane] : { std::pair { &firstRun, 0 }, std::pair { &secondRun, 1 } })
    {
        // Only the low lane can be read directly, so the high one is first copied down.
        const auto take = [lane] (__m128d values)
        { return lane == 0 ? _mm_cvtsd_f64 (values) : _mm_cvtsd_f64 (_mm_unpackhi_pd (values, values)); };
        run->levels.maximum = take (maximum);
        run->levels.heldPeak = take (heldPeak);
        run->levels.sumOfSquares = take (sumOfSquares);
        run->levels.meanSquare = take (meanSquare);
        run->levels.sampleCount += numSamples;
        run->holdLeft = (std::int64_t) take (holdLeft);
        run->peak = take (peak);
    }

    firstRun.finish (first);
    secondRun.finish (second);
}

// Coefficients and envelopes are copied here, so a later change of sample rate does not reach a
// pair already in use. The followers are held by reference and must outlive it.
PeakEnvelopeFollower::EnvelopePair::EnvelopePair (PeakEnvelopeFollower& firstToFollow,
                                                  PeakEnvelopeFollower& secondToFollow)
    : first (firstToFollow),
      second (secondToFollow),
      fall (pair (first.releaseCoefficient, second.releaseCoefficient)),
      keep (pair (1.0 - first.releaseCoefficient, 1.0 - second.releaseCoefficient)),
      peak (pair (first.getEnvelope(), second.getEnvelope()))
{
}

// Stores the envelopes and nothing else. Without this call, everything take() did is lost to the
// followers.
void PeakEnvelopeFollower::EnvelopePair::finish()
{
    first.envelope.store (_mm_cvtsd_f64 (peak), std::memory_order_relaxed);
    second.envelope.store (_mm_cvtsd_f64 (_mm_unpackhi_pd (peak, peak)), std::memory_order_relaxed);
}

void PeakEnvelopeFollower::followEnvelopes (PeakEnvelopeFollower& first, const double* firstSamples,
                                            PeakEnvelopeFollower& second, const double* secondSamples, int numSamples)
{
    EnvelopePair envelopes (first, second);

    for (int i = 0; i < numSamples; ++i)
        envelopes.take (firstSamples[i], secondSamples[i]);

    envelopes.finish();
}
