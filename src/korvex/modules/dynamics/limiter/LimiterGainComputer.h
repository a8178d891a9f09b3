#pragma once

#include "halden/dsp/dynamics/StaticCurve.h"
#include "korvex/modules/dynamics/PowerDetector.h"
#include "korvex/modules/dynamics/StereoLink.h"

#include <emmintrin.h>

#include <array>

namespace Halden
{
/** The limiter's gain computer: the gain moves by 10 dB per attack or release time (in milliseconds), and the stereo
    link pulls both channels towards the lower gain. Never allocates.
*/
class LimiterGainComputer
{
public:
    LimiterGainComputer() { updateCoefficients(); }

    void setSampleRate (float rate) { setAndUpdate (sampleRate, rate); }
    void setAttack (float ms) { setAndUpdate (attackMs, ms); }
    void setRelease (float ms) { setAndUpdate (releaseMs, ms); }
    void setSmoothingTime (float ms) { setAndUpdate (smoothingMs, ms); }

    void setThreshold (float decibels) { curve.setThreshold (decibels); }
    void setRatio (float ratio) { curve.setRatio (ratio); }
    void setKnee (float decibels) { curve.setKnee (decibels); }
    void setMakeUp (float decibels) { makeUpDb = decibels; }
    void setStereoLink (float link) { stereoLink = std::clamp (link, 0.0f, 1.0f); }

    /** The most samples that it works on at a time; a longer block goes in runs of this length. */
    static constexpr int chunkLength = 256;

    /** Back to no reduction, as it starts. */
    void reset()
    {
        for (auto& channel : channels)
        {
            channel.detector.reset();
            channel.gainDb = 0.0f;
        }
    }

    void resetIfNotFinite()
    {
        for (auto& channel : channels)
        {
            channel.detector.resetIfNotFinite();
            restoreIfNotFinite (channel.gainDb);
        }
    }

    /** Advance by a block of samples times the drive, and give each sample's linear gain: mono is the left channel,
        without the link. Each calls eachSample (i) for every sample in turn, after the samples up to i are read and
        inside the loop that waits on the gains' steps, where an owner's own per-sample work costs little. The
        logarithms and the exponentials are taken a block at a time (ExpLogBlocks). */
    template <typename EachSample>
    void processMono (const double* input, double drive, double* gains, int numSamples, EachSample&& eachSample)
    {
        for (int start = 0; start < numSamples; start += chunkLength)
        {
            const int n = std::min (chunkLength, numSamples - start);
            findTargets (channels[0], input + start, drive, n, levels[0]);
            stepGains<false> (n, [&] (int i) { eachSample (start + i); });
            findGains (levels[0], n);

            for (int i = 0; i < n; ++i)
                gains[start + i] = levels[0][i];
        }
    }

    template <typename EachSample>
    void processStereo (const double* left, const double* right, double drive, double* gainsLeft, double* gainsRight,
                        int numSamples, EachSample&& eachSample)
    {
        for (int start = 0; start < numSamples; start += chunkLength)
        {
            const int n = std::min (chunkLength, numSamples - start);
            findTargets (channels[0], left + start, drive, n, levels[0]);
            findTargets (channels[1], right + start, drive, n, levels[1]);
            stepGains<true> (n, [&] (int i) { eachSample (start + i); });
            findGains (levels[0], n);
            findGains (levels[1], n);

            for (int i = 0; i < n; ++i)
            {
                const float gainLeft = levels[0][i], gainRight = levels[1][i];
                const float shared = std::min (gainLeft, gainRight) * stereoLink;
                gainsLeft[start + i] = (1.0f - stereoLink) * gainLeft + shared;
                gainsRight[start + i] = (1.0f - stereoLink) * gainRight + shared;
            }
        }
    }

private:
    using Levels = std::array<float, chunkLength>;

    struct Channel
    {
        PowerDetector<float> detector;
        float gainDb = 0.0f;
    };

    /** The gain in dB that each driven sample calls for. */
    void findTargets (Channel& channel, const double* input, double drive, int n, Levels& targets)
    {
        for (int i = 0; i < n; ++i)
            powers[i] = channel.detector.process (static_cast<float> (drive * input[i]));

        curve.getGainsDbForPowers (powers.data(), targets.data(), n);
    }

    /** Moves each channel's gain towards its targets, 10 dB per attack or release time, never past them; the targets
        become the gains in dB with the make-up. */
    template <bool isStereo, typename EachSample>
    void stepGains (int n, EachSample&& eachSample)
    {
        const float attack = attackStep, release = releaseStep, makeUp = makeUpDb;
        float left = channels[0].gainDb, right = channels[1].gainDb;

        for (int i = 0; i < n; ++i)
        {
            eachSample (i);
            const float targetLeft = levels[0][i];
            left = stepTowards (left, targetLeft, targetLeft > left ? release : attack);
            levels[0][i] = left + makeUp;

            if constexpr (isStereo)
            {
                const float targetRight = levels[1][i];
                right = stepTowards (right, targetRight, targetRight > right ? release : attack);
                levels[1][i] = right + makeUp;
            }
        }

        channels[0].gainDb = left;
        channels[1].gainDb = right;
    }

    /** Linear gains from gains in dB, in place; 0 dB is 1 exactly. Four at a time, with the same roundings. */
    static void findGains (Levels& levelsDb, int n)
    {
        constexpr float nepersPerDecibel = std::numbers::ln10_v<float> / 20;

        // A gain at rest costs no exponential.
        if (std::all_of (levelsDb.begin(), levelsDb.begin() + n, [] (float gainDb) { return gainDb == 0.0f; }))
        {
            std::fill_n (levelsDb.begin(), n, 1.0f);
            return;
        }

        Levels exponents;
        int i = 0;

        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps (&exponents[i], _mm_mul_ps (_mm_loadu_ps (&levelsDb[i]), _mm_set1_ps (nepersPerDecibel)));

        for (; i < n; ++i)
            exponents[i] = levelsDb[i] * nepersPerDecibel;

        ExpLogBlocks::expOfEach (exponents.data(), exponents.data(), n);

        for (i = 0; i + 4 <= n; i += 4)
        {
            const auto isUnity = _mm_cmpeq_ps (_mm_loadu_ps (&levelsDb[i]), _mm_setzero_ps());
            const auto gains = _mm_or_ps (_mm_and_ps (isUnity, _mm_set1_ps (1.0f)),
                                          _mm_andnot_ps (isUnity, _mm_loadu_ps (&exponents[i])));
            _mm_storeu_ps (&levelsDb[i], gains);
        }

        for (; i < n; ++i)
            levelsDb[i] = levelsDb[i] == 0.0f ? 1.0f : exponents[i];
    }

    void setAndUpdate (float& setting, float value)
    {
        setting = value;
        updateCoefficients();
    }

    void updateCoefficients()
    {
        attackStep = -tenDecibelStep (attackMs, sampleRate);
        releaseStep = tenDecibelStep (releaseMs, sampleRate);

        for (auto& channel : channels)
            channel.detector.setSmoothingTime (smoothingMs, sampleRate);
    }

    float sampleRate = 44100.0f;
    float attackMs = 5.0f, releaseMs = 20.0f;
    float smoothingMs = PowerDetector<float>::shortestTimeMs;
    float makeUpDb = 0.0f, stereoLink = 0.0f;
    StaticCurve<float> curve { -20.0f, 2.0f, 6.0f };

    float attackStep = 0.0f, releaseStep = 0.0f;
    std::array<Channel, 2> channels;
    std::array<Levels, 2> levels {}; // targets, then gains in dB, then linear gains
    Levels powers {};
};
} // namespace Halden
