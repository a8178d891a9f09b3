#pragma once

#include "halden/dsp/dynamics/StaticCurve.h"
#include "korvex/modules/dynamics/PowerDetector.h"
#include "korvex/modules/dynamics/StereoLink.h"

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

    void resetIfNotFinite()
    {
        for (auto& channel : channels)
        {
            channel.detector.resetIfNotFinite();
            restoreIfNotFinite (channel.gainDb);
        }
    }

    /** Each advances by one sample and returns the linear gain. Mono is the left channel. */
    float processMono (float sample) { return process (channels[0], sample); }

    StereoPair processStereo (float left, float right)
    {
        const float gainLeft = process (channels[0], left);
        const float gainRight = process (channels[1], right);
        const float shared = std::min (gainLeft, gainRight) * stereoLink;

        return { (1.0f - stereoLink) * gainLeft + shared, (1.0f - stereoLink) * gainRight + shared };
    }

private:
    struct Channel
    {
        PowerDetector<float> detector;
        float gainDb = 0.0f;
    };

    float process (Channel& channel, float sample) const
    {
        const float targetDb = curve.getGainDbForPower (channel.detector.process (sample));
        channel.gainDb = stepTowards (channel.gainDb, targetDb, targetDb > channel.gainDb ? releaseStep : attackStep);

        const float totalDb = channel.gainDb + makeUpDb;
        return totalDb == 0.0f ? 1.0f : decibelsToGainPerSample (totalDb);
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
};
} // namespace Halden
