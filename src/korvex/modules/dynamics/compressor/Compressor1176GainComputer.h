#pragma once

#include "halden/dsp/ExpPair.h"
#include "korvex/modules/dynamics/StereoLink.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Halden
{
/** The feedback gain computer of the 1176 compressor: it follows how far the already reduced signal lies above the
    threshold. With the automatic release a second, slow envelope charges during attacks and holds the release back.
    Times are in milliseconds. Never allocates.
*/
class Compressor1176GainComputer
{
public:
    Compressor1176GainComputer();

    /** Also resets. */
    void setSampleRate (float rate);
    void setThreshold (float decibels);
    void setRatio (float newRatio);
    void setAttack (float ms);
    void setRelease (float ms);
    void setAutoRelease (bool shouldBeAutomatic);
    void setStereoLink (float link) { stereoLink = std::clamp (link, 0.0f, 1.0f); }

    void reset() { channels = {}; }
    void resetIfNotFinite();

    /** Each advances by one side-chain sample and returns the linear gain. Mono is the left channel. */
    float processMono (float sample)
    {
        const float exponent = advance (channels[0], sample);
        return channels[0].gain = gainsOf (exponent, exponent).left;
    }

    StereoPair processStereo (float left, float right)
    {
        const auto linked = linkSideChains (left, right, stereoLink);
        const float exponentLeft = advance (channels[0], linked.left);
        const auto gains = gainsOf (exponentLeft, advance (channels[1], linked.right));
        channels[0].gain = gains.left;
        channels[1].gain = gains.right;
        return gains;
    }

    StereoPair getGains() const { return { channels[0].gain, channels[1].gain }; }

private:
    struct Channel
    {
        float envelope = 0.0f, slowEnvelope = 0.0f, gain = 1.0f;
    };

    /** Shares of a distance per sample. The last three are 0 without the automatic release. */
    struct Rates
    {
        float attack = 0.0f, release = 0.0f;
        float slowAttack = 0.0f, slowCoupling = 0.0f, slowDecay = 0.0f;
    };

    /** Moves a channel's envelopes on by one sample, and returns its gain's natural logarithm. */
    float advance (Channel& channel, float sample) const
    {
        const float overshoot = std::abs (sample) * channel.gain - threshold - channel.envelope;
        const float gap = channel.slowEnvelope - channel.envelope;

        channel.envelope += gap * rates.release;
        channel.slowEnvelope -= channel.slowEnvelope * rates.slowDecay;

        if (overshoot > 0.0f)
        {
            channel.envelope += overshoot * rates.attack;
            channel.slowEnvelope += gap * rates.slowCoupling + overshoot * rates.slowAttack;
        }

        return gainScale * channel.envelope;
    }

    /** Both channels' gains at once. The next sample's detector waits for them, so the exponentials are short and
        inline, where the C library's would be two calls. */
    static StereoPair gainsOf (float exponentLeft, float exponentRight)
    {
        const auto exponents = _mm_setr_ps (exponentLeft, exponentRight, 0.0f, 0.0f);
        const auto exponentials = _mm_cvtpd_ps (ExpPair::of (_mm_cvtps_pd (exponents)));

        // Above this the gain rounds to 1.
        const auto isReduced = _mm_cmplt_ps (exponents, _mm_set1_ps (-1.0e-8f));
        const auto gains = _mm_or_ps (_mm_and_ps (isReduced, exponentials), _mm_andnot_ps (isReduced, _mm_set1_ps (1)));
        return { _mm_cvtss_f32 (gains), _mm_cvtss_f32 (_mm_shuffle_ps (gains, gains, 1)) };
    }

    void updateThreshold();
    void updateRates();
    void clearSlowEnvelopes();

    float sampleRate = 44100.0f;
    float thresholdDb = -20.0f, ratio = 2.0f;
    float attackMs = 5.0f, releaseMs = 20.0f;
    float stereoLink = 0.0f;
    bool autoRelease = false;

    float threshold = 0.0f;
    float gainScale = 0.0f; ///< The gain's natural logarithm per unit of the envelope.
    Rates rates;
    std::array<Channel, 2> channels;
};
} // namespace Halden
