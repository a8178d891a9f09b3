#pragma once

#include "halden/core/containers/HeapBlock.h"

#include <algorithm>
#include <array>

namespace Halden
{

/** Scratch buffers of equal length, zeroed when made. They allocate only in `setSize`, and never shrink. */
template <typename Sample, int numChannels = 1, typename Allocator = StandardAllocator>
class TemporaryBufferHolder : private Uncopyable
{
public:
    static constexpr int initialSize = 512;

    TemporaryBufferHolder() { setSize (initialSize); }

    /** Keeps the samples that are already there. */
    void setSize (int numSamples)
    {
        if (numSamples > getCapacity())
            for (auto& buffer : buffers)
                buffer.setSize (numSamples);

        size = numSamples;
    }

    int getSize() const { return size; }
    int getCapacity() const { return static_cast<int> (buffers.front().size()); }

    Sample* getBuffer (int channel = 0) { return buffers[static_cast<std::size_t> (channel)].data(); }
    const Sample* getBuffer (int channel = 0) const { return buffers[static_cast<std::size_t> (channel)].data(); }

    void fill (Sample value)
    {
        for (auto& buffer : buffers)
            std::fill_n (buffer.data(), buffer.size(), value);
    }

    void clear() { fill (Sample {}); }

private:
    std::array<HeapBlock<Sample, Allocator>, numChannels> buffers;
    int size = 0;
};

} // namespace Halden
