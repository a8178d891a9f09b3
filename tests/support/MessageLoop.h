#pragma once

#include <juce_events/juce_events.h>

namespace support
{
/** Delivers messages and timers for a while. To wait for something, use pumpUntil. */
inline void pumpFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Delivers messages until the condition holds. The limit is generous because a test machine may be busy, and four
    times longer under the sanitizers, which make everything slower. */
template <typename Condition>
[[nodiscard]] bool pumpUntil (Condition&& condition, int limitMs = 30000)
{
#ifdef KORVEX_SANITIZED
    limitMs *= 4;
#endif
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + limitMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        pumpFor (2);
    }

    return true;
}

/** Delivers every message that has been posted so far. */
inline void pumpPendingMessages()
{
    const auto arrived = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([arrived] { *arrived = true; });
    (void) pumpUntil ([&] { return *arrived; });
}
} // namespace support
