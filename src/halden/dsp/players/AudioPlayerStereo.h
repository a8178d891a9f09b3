#pragma once

#include "halden/core/processors/AudioComponent.h"
#include "halden/dsp/ConcurrentObject.h"
#include "halden/dsp/players/SamplePlayer.h"
#include "platform/AudioFile.h"

namespace Halden
{
/** Plays a region of an audio file at the player's own rate. It is silent until it has a file, a length and a region.

    The reading operations belong to the audio thread and never allocate. One other thread may set the file while
    they run, and any thread the length and the region, or reset: all of that applies from the next read, which goes
    on from the same position (after a reset, from the region's start).
*/
template <typename T>
class AudioPlayerStereo : public AudioComponent
{
public:
    explicit AudioPlayerStereo (float sampleRate) : AudioComponent (sampleRate), storedRate (sampleRate) {}

    /** Converts the file to the player's rate. A mono file leaves the right side silent. */
    void setAudioFile (platform::AudioFile<T> newFile);
    float getFileLengthMs() const;

    /** Cuts the file to this length, or pads it with silence. */
    void setLength (float milliseconds);

    /** As fractions of the length at the time of the call. */
    void setLoopStart (float fraction) { storedLoopStart = fractionToSamples (fraction); }
    void setLoopEnd (float fraction) { storedLoopEnd = fractionToSamples (fraction); }
    void setLooping (bool shouldLoop) { looping = shouldLoop; }

    /** In samples, for any thread. The position is where the last read ended. */
    int getLength() const { return storedLength; }
    int getPosition() const { return lastPosition; }

    void readStereo (T* left, T* right, int n);
    void readMono (T* output, int n);
    void skip (int n);

private:
    using Buffers = std::array<std::vector<T>, 2>;

    void sampleRateChanged (float rate) override;
    void resetState() override;

    int fractionToSamples (float fraction) const;
    void reloadBuffers();
    void takeChanges();

    platform::AudioFile<T> audioFile;
    ConcurrentObject<Buffers> buffers;
    std::array<SamplePlayer<T>, 2> players;

    float storedRate; // the rate at which the stored values count their samples
    RelaxedAtomic<int> storedLength, storedLoopStart, storedLoopEnd, lastPosition;
    RelaxedAtomic<bool> looping { true };
    std::atomic<bool> rewindRequested { false };
};

extern template class AudioPlayerStereo<double>;
} // namespace Halden
