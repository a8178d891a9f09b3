#pragma once

#include "halden/dsp/players/AudioPlayerStereo.h"

namespace Halden
{
/** Two recordings that loop in step over one region, so that either can be listened to at any moment.
    One thread may load while the audio thread plays.
*/
class LoopPlayers
{
public:
    enum class Recording
    {
        reference,
        direct
    };

    explicit LoopPlayers (float sampleRate) : directPlayer (sampleRate), referencePlayer (sampleRate) {}

    void setSampleRate (float rate);

    /** Both recordings become as long as the longer one. A mono file plays on both sides. */
    void load (Recording recording, platform::AudioFile<double> file);

    /** As fractions of the length. */
    void setRegion (float start, float end);

    /** Goes back to the region's start. */
    void reset();

    /** Without a right output, it plays the left side. */
    void play (Recording recording, double* left, double* right, int numSamples);

    /** As a fraction of the length. */
    float getPosition() const;

private:
    AudioPlayerStereo<double>& getPlayer (Recording recording)
    {
        return recording == Recording::direct ? directPlayer : referencePlayer;
    }

    AudioPlayerStereo<double> directPlayer, referencePlayer;
};
} // namespace Halden
