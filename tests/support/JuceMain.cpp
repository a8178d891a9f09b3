#include "platform/Opener.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <csignal>

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    std::signal (SIGPIPE, SIG_IGN);

    const support::ScratchHome home;
    platform::setOpener ([] (const std::string&) { return true; });

    // The tests run on the message thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
