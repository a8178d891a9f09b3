#pragma once

#include <algorithm>
#include <vector>

namespace Halden
{
/** The most recent samples of a stream as one array, oldest first. A write shifts the whole content. */
template <typename T>
class CircularBuffer
{
public:
    explicit CircularBuffer (int size) : samples (static_cast<std::size_t> (size)) {}

    /** The count must not exceed the size. */
    void write (const T* newSamples, int count)
    {
        std::shift_left (samples.begin(), samples.end(), count);
        std::copy_n (newSamples, count, samples.end() - count);
    }

    void push (T sample) { write (&sample, 1); }
    void clear() { std::ranges::fill (samples, T {}); }

    const T* data() const { return samples.data(); }
    int size() const { return static_cast<int> (samples.size()); }

private:
    std::vector<T> samples;
};
} // namespace Halden
