#pragma once

#include <array>
#include <atomic>
#include <utility>

namespace Halden
{
/** Hands values from one writer to one reader (the audio thread); neither ever waits for the other.

    Three slots change roles through one atomic exchange. The reader sees only the newest value. What it lets go
    of is destroyed by a later publish, so with an owning pointer the reader never frees anything.
    Several writers must keep apart by a lock of their own.
*/
template <typename T>
class ConcurrentObject
{
public:
    ConcurrentObject() = default;

    /** The reader starts with this value. */
    explicit ConcurrentObject (T initial) { slots[readSlot] = std::move (initial); }

    /** Writer: makes this the newest value. */
    void publish (T value)
    {
        slots[writeSlot] = std::move (value);
        writeSlot = latestSlot.exchange (writeSlot | freshFlag, std::memory_order_acq_rel) & ~freshFlag;
        slots[writeSlot] = T {};
    }

    /** Reader: takes the newest value, and tells whether one was published since the last call. */
    bool acquire() noexcept
    {
        if ((latestSlot.load (std::memory_order_relaxed) & freshFlag) == 0)
            return false;

        readSlot = latestSlot.exchange (readSlot, std::memory_order_acq_rel) & ~freshFlag;
        return true;
    }

    /** Reader: the value last acquired. It is the reader's to change until the next acquire. */
    T& read() noexcept { return slots[readSlot]; }
    const T& read() const noexcept { return slots[readSlot]; }

private:
    static constexpr unsigned freshFlag = 4;

    unsigned readSlot = 0;
    std::atomic<unsigned> latestSlot { 1 };
    unsigned writeSlot = 2;
    std::array<T, 3> slots {};
};
} // namespace Halden
