#pragma once

#include <juce_events/juce_events.h>

namespace Halden
{
/** The process-wide instance of a type: made on first use from any thread, and deleted when JUCE shuts down, which in
    a plug-in is well before the library's statics go. */
template <typename Type>
class Singleton final : private juce::DeletedAtShutdown
{
public:
    static Type* getInstance() { return &holder.get()->instance; }

    Singleton() = default;
    ~Singleton() override { holder.clear (this); }

private:
    Type instance;

    static inline juce::SingletonHolder<Singleton, juce::CriticalSection, false> holder;
};
} // namespace Halden
