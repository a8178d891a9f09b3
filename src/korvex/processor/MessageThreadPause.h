#pragma once

#include <juce_events/juce_events.h>

/** Holds the message thread between two messages for its lifetime, so that another thread may change what views read.

    Some hosts block the message thread while they wait for the very thread that asks. Then it reads nothing either,
    so after a while the constructor returns without the lock. Not for the audio thread.
*/
class MessageThreadPause
{
public:
    MessageThreadPause();
    ~MessageThreadPause() { lock.exit(); }

private:
    juce::MessageManager::Lock lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadPause)
};
