#pragma once

#include "halden/dsp/resampling/FirFilter.h"

#include <algorithm>
#include <type_traits>

// Rate changes by two, with the filter split into its even and odd taps so that both halves run at the lower rate.
// The higher rate's stream may be cut anywhere: sample 2k of it always belongs to sample k of the lower rate. The
// stream at the higher rate may be of another sample type than the filters', which then convert it as they go.

namespace Halden
{
/** even[i] = pairs[2i] and odd[i] = pairs[2i - 1], for first <= i < n. */
template <typename From, typename To>
void splitPairs (const From* pairs, To* even, To* odd, int first, int n);

/** pairs[2i] = even[i] and pairs[2i + 1] = odd[i], for i < n. */
template <typename From, typename To>
void joinPairs (const From* even, const From* odd, To* pairs, int n);

/** What the two directions share. They work through the stream in tiles, so that nothing grows with the block size,
    and only their constructors allocate. */
template <typename T>
class PolyphaseFilter
{
public:
    explicit PolyphaseFilter (std::span<const T> kernel)
        : evenFilter (everyOtherTap (kernel, 0)),
          oddFilter (everyOtherTap (kernel, 1))
    {
    }

    void copyPhaseFrom (const PolyphaseFilter& other) { phase = other.phase; }

protected:
    static constexpr int tileSize = 256; // samples of the lower rate

    void resetPhase()
    {
        carried = 0;
        phase = 0;
    }

    /** How many of the next n samples of the higher rate have an even index. */
    int countEven (int n) const { return (n + 1 - phase) / 2; }

    /** Moves the last `history` samples of a window whose tile of count samples is done to its start. */
    static void keepHistory (std::vector<T>& window, int history, int count)
    {
        std::copy_n (window.begin() + count, history, window.begin());
    }

    FirFilter<T> evenFilter, oddFilter;
    T carried = 0; // an odd sample that belongs with the neighbouring call
    int phase = 0; // 1 when the next sample of the higher rate has an odd index

private:
    static std::vector<T> everyOtherTap (std::span<const T> kernel, std::size_t first)
    {
        std::vector<T> taps;

        for (auto i = first; i < kernel.size(); i += 2)
            taps.push_back (kernel[i]);

        return taps;
    }
};

/** Equals filtering and then keeping every other sample. */
template <typename T>
class Decimator : public PolyphaseFilter<T>
{
public:
    explicit Decimator (std::span<const T> kernel)
        : PolyphaseFilter<T> (kernel),
          evenWindow (static_cast<std::size_t> (this->evenFilter.getHistory() + this->tileSize)),
          oddWindow (static_cast<std::size_t> (this->oddFilter.getHistory() + this->tileSize)),
          scratch (static_cast<std::size_t> (this->tileSize)),
          converted (scratch.size())
    {
    }

    void reset()
    {
        this->resetPhase();
        std::ranges::fill (evenWindow, T {});
        std::ranges::fill (oddWindow, T {});
    }

    /** Takes n samples and returns how many it wrote. The output must not overlap the input. */
    template <typename Input, typename Output>
    int process (const Input* input, Output* output, int n)
    {
        if (n <= 0)
            return 0;

        const int phase = this->phase, count = this->countEven (n);
        const int evenHistory = this->evenFilter.getHistory(), oddHistory = this->oddFilter.getHistory();
        T *even = evenWindow.data() + evenHistory, *odd = oddWindow.data() + oddHistory;

        // Each output pairs an even sample with the odd one before it, which the last call may have had.
        const Input* pairs = input + phase;

        for (int done = 0; done < count; done += this->tileSize)
        {
            const int tile = std::min (this->tileSize, count - done);
            int first = 0;

            if (done == 0 && phase == 0)
            {
                even[0] = static_cast<T> (pairs[0]);
                odd[0] = this->carried;
                first = 1;
            }

            splitPairs (pairs + 2 * done, even, odd, first, tile);

            if constexpr (std::is_same_v<Output, T>)
            {
                FirFilter<T>::processSum (this->evenFilter, evenWindow.data(), this->oddFilter, oddWindow.data(),
                                          output + done, scratch.data(), tile);
            }
            else
            {
                FirFilter<T>::processSum (this->evenFilter, evenWindow.data(), this->oddFilter, oddWindow.data(),
                                          converted.data(), scratch.data(), tile);
                std::copy_n (converted.begin(), tile, output + done);
            }

            this->keepHistory (evenWindow, evenHistory, tile);
            this->keepHistory (oddWindow, oddHistory, tile);
        }

        this->carried = static_cast<T> (input[n - 1]);
        this->phase = (phase + n) % 2;
        return count;
    }

private:
    std::vector<T> evenWindow, oddWindow, scratch, converted;
};

/** Equals putting a zero after every sample and then filtering. */
template <typename T>
class Interpolator : public PolyphaseFilter<T>
{
public:
    explicit Interpolator (std::span<const T> kernel)
        : PolyphaseFilter<T> (kernel),
          history (std::max (this->evenFilter.getHistory(), this->oddFilter.getHistory())),
          window (static_cast<std::size_t> (history + this->tileSize)),
          evenOutput (static_cast<std::size_t> (this->tileSize)),
          oddOutput (evenOutput.size())
    {
    }

    void reset()
    {
        this->resetPhase();
        std::ranges::fill (window, T {});
    }

    /** Makes room for a call of processInPlace that takes up to count samples; it may allocate. */
    void reserveInPlace (int count)
    {
        window.resize (static_cast<std::size_t> (history + std::max (count, this->tileSize)));
    }

    /** Where processInPlace reads its input, which a stage before it may write there and work on in place. */
    T* getInPlaceInput() { return window.data() + history; }

    /** Writes n samples, and takes as many as a Decimator gives for the same run of calls. The output must not
        overlap the input. */
    template <typename Input, typename Output>
    void process (const Input* input, Output* output, int n)
    {
        if (n <= 0)
            return;

        const int count = this->countEven (n), oddCount = (n - this->phase) / 2;
        Output* pairs = begin (output);

        if constexpr (std::is_same_v<Input, T>)
        {
            // The outputs that reach back no further than the input are filtered where it stands; only the first
            // ones, which also need the history, go through the window, as many as fill whole vectors and as its tile
            // holds. Then the input's last samples become the history.
            const int head = (history + headMultiple - 1) / headMultiple * headMultiple;

            if (count > head && history + head <= static_cast<int> (window.size()))
            {
                std::copy_n (input, head, window.begin() + history);
                renderTile (window.data(), pairs, head, oddCount);
                renderTile (input + head - history, pairs + 2 * head, count - head, oddCount - head);
                std::copy_n (input + count - history, history, window.begin());
                this->phase = (this->phase + n) % 2;
                return;
            }
        }

        for (int done = 0; done < count; done += this->tileSize)
        {
            const int tile = std::min (this->tileSize, count - done);
            std::copy_n (input + done, tile, window.begin() + history);
            renderTile (window.data(), pairs + 2 * done, tile, oddCount - done);
            this->keepHistory (window, history, tile);
        }

        this->phase = (this->phase + n) % 2;
    }

    /** As process, with the input at getInPlaceInput(), which reserveInPlace has made room for. */
    template <typename Output>
    void processInPlace (Output* output, int n)
    {
        if (n <= 0)
            return;

        const int count = this->countEven (n), oddCount = (n - this->phase) / 2;
        Output* pairs = begin (output);

        if (count > 0)
        {
            renderTile (window.data(), pairs, count, oddCount);
            this->keepHistory (window, history, count);
        }

        this->phase = (this->phase + n) % 2;
    }

private:
    /** Puts the odd sample carried from the last call first, and returns where the pairs start. */
    template <typename Output>
    Output* begin (Output* output) const
    {
        if (this->phase == 1)
            output[0] = static_cast<Output> (this->carried);

        return output + this->phase;
    }

    /** The pairs of a tile of count samples that follow the history at the start of a window. Of the last pair only
        the even sample is written when fewer than count odd ones are due: its odd one belongs with the next call. */
    template <typename Output>
    void renderTile (const T* tileWindow, Output* pairs, int count, int oddDue)
    {
        const int whole = std::min (count, oddDue);
        const T* evenWindow = tileWindow + history - this->evenFilter.getHistory();
        const T* oddWindow = tileWindow + history - this->oddFilter.getHistory();

        if (FirFilter<T>::canProcessPairs (this->evenFilter, this->oddFilter))
        {
            // The tile's last odd output is carried in the filters' type, which a wider output holds exactly; its
            // even one may be left alone.
            FirFilter<T>::processPairs (this->evenFilter, evenWindow, this->oddFilter, oddWindow, pairs, whole);

            if (whole == count && sizeof (Output) >= sizeof (T))
            {
                this->carried = static_cast<T> (pairs[2 * count - 1]);
            }
            else
            {
                this->oddFilter.process (oddWindow + count - 1, oddOutput.data(), 1);
                this->carried = oddOutput[0];
            }

            if (whole < count)
            {
                this->evenFilter.process (evenWindow + whole, evenOutput.data(), 1);
                pairs[2 * whole] = static_cast<Output> (evenOutput[0]);
            }

            return;
        }

        // Apart, a tile of each phase at a time into its own buffer, then joined.
        for (int done = 0; done < count; done += this->tileSize)
        {
            const int tile = std::min (this->tileSize, count - done), tileWhole = std::min (tile, whole - done);
            this->evenFilter.process (evenWindow + done, evenOutput.data(), tile);
            this->oddFilter.process (oddWindow + done, oddOutput.data(), tile);
            joinPairs (evenOutput.data(), oddOutput.data(), pairs + 2 * done, tileWhole);

            if (tileWhole < tile)
                pairs[2 * (done + tileWhole)] = static_cast<Output> (evenOutput[static_cast<std::size_t> (tileWhole)]);

            this->carried = oddOutput[static_cast<std::size_t> (tile - 1)];
        }
    }

    static constexpr int headMultiple = 8; // a whole number of vectors of either type

    int history;
    std::vector<T> window, evenOutput, oddOutput;
};
} // namespace Halden
