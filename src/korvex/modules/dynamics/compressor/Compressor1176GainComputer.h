#pragma once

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
    float processMono (float sample) { return process (channels[0], sample); }

    StereoPair processStereo (float left, float right)
    {
        const auto linked = linkSideChains (left, right, stereoLink);
        return { process (channels[0], linked.left), process (channels[1], linked.right) };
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

    float process (Channel& channel, float sample) const
    {
        constexpr float restingExponent = -1.0e-8f; // Above this the gain rounds to 1.

        const float overshoot = std::abs (sample) * channel.gain - threshold - channel.envelope;
        const float gap = channel.slowEnvelope - channel.envelope;

        channel.envelope += gap * rates.release;
        channel.slowEnvelope -= channel.slowEnvelope * rates.slowDecay;

        if (overshoot > 0.0f)
        {
            channel.envelope += overshoot * rates.attack;
            channel.slowEnvelope += gap * rates.slowCoupling + overshoot * rates.slowAttack;
        }

        const float exponent = gainScale * channel.envelope;
        return channel.gain = exponent < restingExponent ? std::exp (exponent) : 1.0f;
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
