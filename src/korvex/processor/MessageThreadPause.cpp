/*
 * Takes the message manager's lock, but gives up after 2000 ms, when a second thread aborts the
 * attempt.
 */
#include "korvex/processor/MessageThreadPause.h"

#include <thread>

namespace
{
constexpr double patienceMs = 2000;
}

MessageThreadPause::MessageThreadPause()
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        return;

    juce::WaitableEvent attemptEnded;

    const std::jthread watchdog (
        [&]
        {
            if (! attemptEnded.wait (patienceMs))
                lock.abort();
        });

    (void) lock.tryEnter();
    // Wakes the watchdog, whose join would otherwise last the full 2000 ms.
    attemptEnded.signal();
}
