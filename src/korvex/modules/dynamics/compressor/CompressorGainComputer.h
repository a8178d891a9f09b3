#pragma once

#include "halden/dsp/dynamics/StaticCurve.h"
#include "korvex/modules/dynamics/PowerDetector.h"
#include "korvex/modules/dynamics/StereoLink.h"

#include <array>

namespace Halden
{
/** The feed-forward gain computer of the SSL and traced compressors.

    The gain moves by 10 dB per attack or release time, plus a share set by a time constant: of the remaining distance
    in an attack, of the reduction reached in a release. Times are in milliseconds, and an infinite one removes its
    part. Never allocates.
*/
class CompressorGainComputer
{
public:
    static constexpr float noSmoothingMs = PowerDetector<float>::shortestTimeMs;

    CompressorGainComputer() { updateCoefficients(); }

    void setSampleRate (float rate) { setAndUpdate (sampleRate, rate); }
    void setAttack (float ms) { setAndUpdate (attackMs, ms); }
    void setRelease (float ms) { setAndUpdate (releaseMs, ms); }
    void setAttackTimeConstant (float ms) { setAndUpdate (attackTimeConstantMs, ms); }
    void setReleaseTimeConstant (float ms) { setAndUpdate (releaseTimeConstantMs, ms); }
    void setSmoothingTime (float ms) { setAndUpdate (smoothingMs, std::max (ms, noSmoothingMs)); }

    void setThreshold (float decibels) { curve.setThreshold (decibels); }
    void setRatio (float ratio) { curve.setRatio (ratio); }
    void setKnee (float decibels) { curve.setKnee (decibels); }
    void setStereoLink (float link) { stereoLink = std::clamp (link, 0.0f, 1.0f); }

    void resetIfNotFinite();

    /** Each advances by one side-chain sample and returns the linear gain. Mono is the left channel. */
    float processMono (float sample) { return process (channels[0], sample); }

    StereoPair processStereo (float left, float right)
    {
        const auto linked = linkSideChains (left, right, stereoLink);
        return { process (channels[0], linked.left), process (channels[1], linked.right) };
    }

    /** The latest linear gains; 1 before a channel's first sample. */
    StereoPair getGains() const { return { channels[0].gain, channels[1].gain }; }

private:
    struct Channel
    {
        PowerDetector<float> detector;
        float gainDb = 0.0f, gain = 1.0f;
    };

    float process (Channel& channel, float sample) const
    {
        const float targetDb = curve.getGainDbForPower (channel.detector.process (sample));
        const float distance = targetDb - channel.gainDb;
        const float step = distance > 0.0f ? releaseStep - channel.gainDb * releaseProportion
                                           : attackStep - distance * attackProportion;

        channel.gainDb = stepTowards (channel.gainDb, targetDb, step);
        return channel.gain = channel.gainDb == 0.0f ? 1.0f : decibelsToGainPerSample (channel.gainDb);
    }

    void setAndUpdate (float& setting, float value)
    {
        setting = value;
        updateCoefficients();
    }

    void updateCoefficients();

    float sampleRate = 44100.0f;
    float attackMs = 5.0f, releaseMs = 20.0f;
    float attackTimeConstantMs = 1000.0f, releaseTimeConstantMs = 50000.0f;
    float smoothingMs = noSmoothingMs;
    float stereoLink = 0.0f;
    StaticCurve<float> curve { -20.0f, 2.0f, 6.0f };

    float attackStep = 0.0f, attackProportion = 0.0f, releaseStep = 0.0f, releaseProportion = 0.0f;
    std::array<Channel, 2> channels;
};
} // namespace Halden
