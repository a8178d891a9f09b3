#pragma once

#include <atomic>

namespace Halden
{

/** A single value that any thread may read or write without a lock. It copies like a plain value and orders nothing. */
template <typename Value>
class RelaxedAtomic
{
public:
    RelaxedAtomic (Value initial = {}) : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) : value (other.load()) {}

    RelaxedAtomic& operator= (const RelaxedAtomic& other) { return *this = other.load(); }

    RelaxedAtomic& operator= (Value newValue)
    {
        value.store (newValue, std::memory_order_relaxed);
        return *this;
    }

    Value load() const { return value.load (std::memory_order_relaxed); }
    operator Value() const { return load(); }

private:
    static_assert (std::atomic<Value>::is_always_lock_free);
    std::atomic<Value> value;
};

} // namespace Halden
