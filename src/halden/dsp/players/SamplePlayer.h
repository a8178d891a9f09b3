#pragma once

#include <algorithm>
#include <span>

namespace Halden
{
/** Plays one channel from memory that it does not own, within a region that it loops or stops at. Never allocates. */
template <typename T>
class SamplePlayer
{
public:
    void setSamples (std::span<const T> newSamples) { samples = newSamples; }
    void setLooping (bool shouldLoop) { looping = shouldLoop; }

    /** Cuts the samples to a length, or pads them with silence. */
    void setLength (int newLength)
    {
        length = newLength;
        clampRegion();
    }

    /** Both ends belong to the region. */
    void setRegion (int start, int end)
    {
        loopStart = start;
        loopEnd = end;
        clampRegion();
    }

    /** One past the region's end means finished. */
    int getPosition() const { return position; }
    void rewind() { position = loopStart; }

    void read (T* output, int n)
    {
        std::fill_n (output, n, T {});

        for (int done = 0; length > 0 && done < n && (looping || position <= loopEnd);)
        {
            const int run = std::min (n - done, loopEnd + 1 - position);

            if (const int stored = std::min (run, static_cast<int> (samples.size()) - position); stored > 0)
                std::copy_n (samples.begin() + position, stored, output + done);

            skip (run);
            done += run;
        }
    }

    /** Moves on as if n samples had been read. */
    void skip (int n)
    {
        position += n;

        if (position > loopEnd)
            position = looping ? loopStart + (position - loopStart) % (loopEnd - loopStart + 1) : loopEnd + 1;
    }

private:
    void clampRegion()
    {
        loopEnd = std::clamp (std::max (loopEnd, loopStart), 0, std::max (length - 1, 0));

        if (loopStart >= length || loopStart < 0)
            loopStart = 0;

        position = std::clamp (position, loopStart, loopEnd + 1);
    }

    std::span<const T> samples;
    int length = 0, loopStart = 0, loopEnd = 0, position = 0;
    bool looping = true;
};
} // namespace Halden
