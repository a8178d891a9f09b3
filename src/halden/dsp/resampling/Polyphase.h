#pragma once

#include "halden/dsp/VectorOperations.h"
#include "halden/dsp/resampling/FirFilter.h"

// Rate changes by two, with the filter split into its even and odd taps so that both halves run at the lower rate.
// The higher rate's stream may be cut anywhere: sample 2k of it always belongs to sample k of the lower rate.

namespace Halden
{
/** What the two directions share. Only setMaximumBlockSize allocates. */
template <typename T>
class PolyphaseFilter
{
public:
    explicit PolyphaseFilter (std::span<const T> kernel)
        : evenFilter (everyOtherTap (kernel, 0)),
          oddFilter (everyOtherTap (kernel, 1))
    {
    }

    /** In samples of the higher rate. */
    void setMaximumBlockSize (int n)
    {
        even.resize (static_cast<std::size_t> (n / 2 + 1));
        odd.resize (even.size());
    }

    void copyPhaseFrom (const PolyphaseFilter& other) { phase = other.phase; }

    void reset()
    {
        evenFilter.reset();
        oddFilter.reset();
        carried = 0;
        phase = 0;
    }

protected:
    /** How many of the next n samples of the higher rate have an even index. */
    int countEven (int n) const { return (n + 1 - phase) / 2; }

    FirFilter<T> evenFilter, oddFilter;
    std::vector<T> even, odd;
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
    using PolyphaseFilter<T>::PolyphaseFilter;

    /** Takes n samples (1 or more) and returns how many it wrote. */
    int process (const T* input, T* output, int n)
    {
        const int phase = this->phase, count = this->countEven (n);
        T* odd = this->odd.data();

        // Each output pairs an even sample with the odd one before it, which the last call may have had.
        int k = 0;

        if (phase == 0 && count > 0)
        {
            odd[0] = this->carried;
            output[0] = input[0];
            k = 1;
        }

        for (; k < count; ++k)
        {
            odd[k] = input[phase + 2 * k - 1];
            output[k] = input[phase + 2 * k];
        }

        this->carried = input[n - 1];
        this->phase = (phase + n) % 2;

        this->evenFilter.process (output, output, count);
        this->oddFilter.process (odd, odd, count);
        addVectors (output, output, odd, count);
        return count;
    }
};

/** Equals putting a zero after every sample and then filtering. */
template <typename T>
class Interpolator : public PolyphaseFilter<T>
{
public:
    using PolyphaseFilter<T>::PolyphaseFilter;

    /** Writes n samples (1 or more), and takes as many as a Decimator gives for the same run of calls. */
    void process (const T* input, T* output, int n)
    {
        const int phase = this->phase, count = this->countEven (n);
        T *even = this->even.data(), *odd = this->odd.data();
        this->evenFilter.process (input, even, count);
        this->oddFilter.process (input, odd, count);

        if (phase == 1)
            output[0] = this->carried;

        // An even sample may be left over, with its odd one in the next call.
        const int oddCount = (n - phase) / 2;
        T* pairs = output + phase;

        for (int k = 0; k < oddCount; ++k)
        {
            pairs[2 * k] = even[k];
            pairs[2 * k + 1] = odd[k];
        }

        if (count > oddCount)
            pairs[2 * oddCount] = even[oddCount];

        if (count > 0)
            this->carried = odd[count - 1];

        this->phase = (phase + n) % 2;
    }
};
} // namespace Halden
