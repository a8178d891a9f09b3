#pragma once

#include <mutex>
#include <optional>

namespace Halden::juce_ext
{
/** A value that the first thread to ask works out, while later ones wait for it. */
template <typename Value>
class ComputedOnce
{
public:
    template <typename Compute>
    const Value& get (Compute&& compute)
    {
        const std::scoped_lock lock (mutex);

        if (! value)
            value = compute();

        return *value;
    }

private:
    std::mutex mutex;
    std::optional<Value> value;
};
} // namespace Halden::juce_ext
