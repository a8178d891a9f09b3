#pragma once

#include "halden/core/RelaxedAtomic.h"
#include "halden/dsp/SampleCounts.h"
#include "halden/dsp/delay/TapLanes.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace Halden
{
enum class DelayUnit
{
    samples,
    milliseconds,
    seconds
};

/** A delay of a whole number of samples, which keeps its duration when the sample rate changes.

    A delay that fits the ring may be set from any thread; it applies from the next block. A longer one replaces the
    ring by an empty one, which must not happen while audio runs: call ensureCapacity when preparing.
*/
template <typename T>
class DelayLine
{
public:
    /** The ring gets twice this length. */
    DelayLine (int delaySamples, float initialSampleRate)
        : sampleRate (initialSampleRate),
          ring (static_cast<std::size_t> (std::max (2 * delaySamples, 2))),
          delay (std::max (delaySamples, 0))
    {
    }

    int getDelay() const { return delay; }
    int getRingSize() const { return static_cast<int> (ring.size()); }
    float getSampleRate() const { return sampleRate; }

    void setDelaySamples (int samples)
    {
        ensureCapacity (samples);
        delay = std::max (samples, 0);
    }

    void setDelayMilliseconds (T milliseconds)
    {
        setDelaySamples (millisecondsToSamples<T> (milliseconds, sampleRate));
    }

    /** Samples are truncated; times are rounded to the nearest sample. */
    void setDelay (float value, DelayUnit unit)
    {
        switch (unit)
        {
            case DelayUnit::samples: return setDelaySamples (static_cast<int> (value));
            case DelayUnit::milliseconds: return setDelaySamples (millisecondsToSamples (value, sampleRate));
            case DelayUnit::seconds: return setDelaySamples (roundToSamples (value * sampleRate));
        }
    }

    void setSampleRate (float newRate)
    {
        setDelaySamples (roundToSamples (static_cast<double> (getDelay()) * newRate / sampleRate));
        sampleRate = newRate;
    }

    /** Doubles the ring until this delay fits. A ring that grows is emptied. */
    void ensureCapacity (int samples)
    {
        auto size = ring.size();

        while (static_cast<std::ptrdiff_t> (size) <= samples)
            size *= 2;

        if (size != ring.size())
        {
            ring.assign (size, T {});
            writeIndex = 0;
        }
    }

    /** Moves into a larger ring of zeros that was allocated elsewhere, keeping the history, and leaves the old
        ring in its place. Never allocates or frees.
    */
    void exchangeRing (std::vector<T>& larger)
    {
        std::rotate_copy (ring.begin(), ring.begin() + writeIndex, ring.end(), larger.begin());
        writeIndex = getRingSize();
        ring.swap (larger);
    }

    /** Grows the ring, keeping the history, until a block of this many samples fits beside the delayed ones, so that
        a block in place goes in one piece and pushDelayed takes it; or beside as many ages as given, for the room that
        getRoomForInputs gives. Allocates: call it when preparing. */
    void makeRoomForBlocks (int numSamples) { makeRoomForBlocks (numSamples, getDelay()); }

    void makeRoomForBlocks (int numSamples, int keptAges)
    {
        auto size = ring.size();

        while (static_cast<std::ptrdiff_t> (size) < keptAges + numSamples)
            size *= 2;

        if (size != ring.size())
        {
            std::vector<T> larger (size);
            exchangeRing (larger);
        }
    }

    void clear()
    {
        std::ranges::fill (ring, T {});
        writeIndex = 0;
    }

    /** Writes count samples of another line's history over this one's: the one of age otherAge there becomes the one
        of age age here, and so on back, each through the given function. Ages are up to each ring's size. */
    template <typename Function>
    void copyHistoryFrom (const DelayLine& other, int otherAge, int age, int count, Function&& function)
    {
        for (int i = 0; i < count; ++i)
            ring[static_cast<std::size_t> (indexBehind (age + i))] = function (other.read (otherAge + i));
    }

    /** Where the next n inputs may be written for process() to take them there, without a copy: the oldest samples of
        the ring, from its write position on. Null where they do not lie in one piece, or where they would reach the
        ages up to keptAges, which must cover the delay and any history read or written before they are taken. */
    T* getRoomForInputs (int n, int keptAges)
    {
        const int size = getRingSize();
        return writeIndex + n <= size && size - n >= std::max (keptAges, getDelay()) ? ring.data() + writeIndex
                                                                                     : nullptr;
    }

    /** Where the next pushes and the samples read at one age before each of them lie in one piece of the ring. */
    struct Run
    {
        int length;
        T* inputs;     // where the pushes go, for push to take them there
        const T* aged; // what read (age) gives before each push
    };

    /** The longest run, of up to n pushes, in which neither the pushes nor the samples of this age before them cross
        the ring's end. The age must leave room for the pushes, from n to the ring's size less n, for these inputs to
        overwrite none of those samples. */
    Run findRun (int age, int n)
    {
        const int size = getRingSize(), readIndex = indexBehind (age);
        return { std::min ({ n, size - writeIndex, size - readIndex }), ring.data() + writeIndex,
                 ring.data() + readIndex };
    }

    /** Input and output may be the same array. The same as pushing each sample and reading it back at the delay: the
        samples older than the delay come from the ring, the others straight from the input, and of a block longer
        than the ring only the part that stays in it is written there. An input written where getRoomForInputs told
        is in the ring already: the outputs are all read from there. */
    void process (const T* input, T* output, int n)
    {
        const int blockDelay = getDelay(), fromRing = std::min (n, blockDelay);

        if (input == ring.data() + writeIndex)
        {
            readRun (indexBehind (blockDelay), output, n);
            advance (n);
        }
        else if (input != output)
        {
            readRun (indexBehind (blockDelay), output, fromRing);
            copyRun (input, n - fromRing, output + fromRing);
            push (input, n);
        }
        else if (n <= getRingSize() - blockDelay)
        {
            // The block fits beside the delayed samples, which the push leaves where they are.
            const int readIndex = indexBehind (blockDelay);
            push (input, n);
            std::copy_backward (input, input + (n - fromRing), output + n);
            readRun (readIndex, output, fromRing);
        }
        else
        {
            processInRuns (output, n);
        }
    }

    /** Where a block's delayed samples stand in the ring: the first run, then the rest from the ring's start. */
    struct Delayed
    {
        const T* first;
        int firstLength;
        const T* rest;

        const T* at (int index) const { return index < firstLength ? first + index : rest + (index - firstLength); }
    };

    /** The samples of the ages from this one down to age - n + 1, oldest first, in one piece of the ring or in two
        across its end. The age and n must be up to the ring's size. */
    Delayed findAgesAcrossEnd (int age, int n) const
    {
        const int index = indexBehind (age);
        return Delayed { ring.data() + index, std::min (n, getRingSize() - index), ring.data() };
    }

    /** The same as process() into a buffer, without the copy out: pushes the n inputs and tells where the ring holds
        the n outputs, which stay there until the next push. A block longer than the ring's size less the delay would
        overwrite outputs before they are read: it is left for process(), and nothing is pushed. An input written where
        getRoomForInputs told is in the ring already. */
    std::optional<Delayed> pushDelayed (const T* input, int n)
    {
        const int blockDelay = getDelay();

        if (n > getRingSize() - blockDelay)
            return std::nullopt;

        const int readIndex = indexBehind (blockDelay);

        if (input == ring.data() + writeIndex)
            advance (n);
        else
            push (input, n);

        return Delayed { ring.data() + readIndex, std::min (n, getRingSize() - readIndex), ring.data() };
    }

    T processSample (T input)
    {
        push (input);
        return read (getDelay() + 1);
    }

    void push (T input)
    {
        ring[static_cast<std::size_t> (writeIndex)] = input;
        advance (1);
    }

    /** The same as pushing each sample in turn. Of a block longer than the ring only the last ring's length is
        written, from the write position on: every read counts back from there. An input written where
        getRoomForInputs told is in the ring already. */
    void push (const T* input, int n)
    {
        if (input == ring.data() + writeIndex && writeIndex + n <= getRingSize())
            return advance (n);

        const int size = getRingSize(), kept = std::min (n, size);
        const int first = std::min (kept, size - writeIndex);
        copyRun (input + (n - kept), first, ring.data() + writeIndex);
        copyRun (input + (n - kept) + first, kept - first, ring.data());
        writeIndex = kept - first > 0 ? kept - first : writeIndex + first;

        if (writeIndex == size)
            writeIndex = 0;
    }

    /** A past input, up to the ring's size: 1 is the one pushed last. */
    T read (int age) const { return ring[static_cast<std::size_t> (indexBehind (age))]; }

    /** The same between two inputs, by linear interpolation; the age must be below the ring's size. */
    T readInterpolated (double age) const
    {
        const int whole = static_cast<int> (age);
        return readInterpolated (whole, static_cast<T> (age - whole));
    }

    /** The same for an age taken apart into its whole part and the weight of the older sample, as the other takes
        it: static_cast<T> (age - whole). */
    T readInterpolated (int whole, T weight) const { return interpolate (read (whole), read (whole + 1), weight); }

    /** What read gives for the ages from this one down to age - n + 1, oldest first. The age must be up to the ring's
        size. */
    void copyOut (int age, T* output, int n) const { readRun (indexBehind (age), output, n); }

    /** The line's ring and write position, held by a loop that pushes and reads sample by sample: the same as push,
        read and readInterpolated on the line, with the position kept in a register. Hand it back with moveTo before
        the line is used otherwise; the delay and the ring must stay as they are meanwhile.
    */
    class Cursor
    {
    public:
        void push (T input)
        {
            ring[writeIndex] = input;

            if (++writeIndex == size)
                writeIndex = 0;
        }

        T read (int age) const { return ring[writeIndex >= age ? writeIndex - age : writeIndex - age + size]; }

        T readInterpolated (double age) const
        {
            const int whole = static_cast<int> (age);
            return readInterpolated (whole, static_cast<T> (age - whole));
        }

        T readInterpolated (int whole, T weight) const { return interpolate (read (whole), read (whole + 1), weight); }

    private:
        friend class DelayLine;
        Cursor (T* samples, int ringSize, int position) : ring (samples), size (ringSize), writeIndex (position) {}

        T* ring;
        int size, writeIndex;
    };

    Cursor getCursor() { return Cursor (ring.data(), getRingSize(), writeIndex); }
    void moveTo (const Cursor& cursor) { writeIndex = cursor.writeIndex; }

private:
    static T interpolate (T newer, T older, T weight)
    {
        return TapLanes::interpolate<TapLanes::OneLane<T>> (newer, older, weight);
    }

    int indexBehind (int age) const { return writeIndex >= age ? writeIndex - age : writeIndex - age + getRingSize(); }

    /** Copies n samples between arrays that do not overlap, in equal pieces of under 2 KB. The C library copies
        longer runs, and a compiler copies runs of a fixed length, by a string move, which some processors make many
        times slower where the destination lies a few bytes past the source modulo 4 KB, as a ring's moving
        positions often do; shorter runs of a length known only when running, the library copies by vectors. */
    static void copyRun (const T* from, int n, T* to)
    {
        constexpr int longest = 1920 / static_cast<int> (sizeof (T));
        const int pieces = (n + longest - 1) / longest;

        for (int piece = 0, start = 0; piece < pieces; ++piece)
        {
            const int end = static_cast<int> (static_cast<long long> (n) * (piece + 1) / pieces);
            std::memcpy (to + start, from + start, static_cast<std::size_t> (end - start) * sizeof (T));
            start = end;
        }
    }

    /** Copies n samples out of the ring from this index on, across its end. */
    void readRun (int readIndex, T* output, int n) const
    {
        const int first = std::min (n, getRingSize() - readIndex);
        copyRun (ring.data() + readIndex, first, output);
        copyRun (ring.data(), n - first, output + first);
    }

    /** In place, for a block that does not fit in the ring beside the delayed samples: in runs that each do. */
    void processInRuns (T* samples, int n)
    {
        const int size = getRingSize(), blockDelay = getDelay();

        for (int done = 0; done < n;)
        {
            const int readIndex = indexBehind (blockDelay);
            const int run = std::min ({ n - done, size - writeIndex, size - readIndex, size - blockDelay });
            copyRun (samples + done, run, ring.data() + writeIndex);
            copyRun (ring.data() + readIndex, run, samples + done);
            advance (run);
            done += run;
        }
    }

    void advance (int count)
    {
        writeIndex += count;

        if (writeIndex == getRingSize())
            writeIndex = 0;
    }

    float sampleRate;
    std::vector<T> ring;
    int writeIndex = 0;
    RelaxedAtomic<int> delay;
};
} // namespace Halden
