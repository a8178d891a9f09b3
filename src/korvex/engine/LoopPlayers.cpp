/*
 * Keeps two file players in step: loading gives both one common length, region changes and resets
 * go to both, and whatever one player renders, the other skips. That is why the position of one
 * can stand for both.
 */
#include "korvex/engine/LoopPlayers.h"

#include <algorithm>

namespace Halden
{
void LoopPlayers::setSampleRate (float rate)
{
    directPlayer.setSampleRate (rate);
    referencePlayer.setSampleRate (rate);
}

void LoopPlayers::load (Recording recording, platform::AudioFile<double> file)
{
    if (file.getNumChannels() == 1)
        file.samples = { file.samples.front(), file.samples.front() };

    getPlayer (recording).setAudioFile (std::move (file));

    // Taken from the files rather than from lengths set earlier: 8000 ms and 5000 ms give 8000 for
    // both, and replacing the longer file can shorten the loop again.
    const float lengthMs = std::max (directPlayer.getFileLengthMs(), referencePlayer.getFileLengthMs());
    directPlayer.setLength (lengthMs);
    referencePlayer.setLength (lengthMs);
}

void LoopPlayers::setRegion (float start, float end)
{
    for (auto* player : { &directPlayer, &referencePlayer })
    {
        player->setLoopEnd (end);
        player->setLoopStart (start);
    }
}

void LoopPlayers::reset()
{
    directPlayer.reset();
    referencePlayer.reset();
}

void LoopPlayers::play (Recording recording, double* left, double* right, int numSamples)
{
    if (right != nullptr)
        getPlayer (recording).readStereo (left, right, numSamples);
    else
        getPlayer (recording).readMono (left, numSamples);

    // The unheard player moves on too, so a switch between recordings continues at the same place.
    getPlayer (recording == Recording::direct ? Recording::reference : Recording::direct).skip (numSamples);
}

float LoopPlayers::getPosition() const
{
    const double length = directPlayer.getLength();
    return length > 0 ? static_cast<float> (directPlayer.getPosition() / length) : 0.0f;
}
} // namespace Halden
