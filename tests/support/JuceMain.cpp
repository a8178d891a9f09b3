#include "platform/Opener.h"
#include "support/ScratchHome.h"
#include "support/SqliteLocks.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#ifndef _WIN32
#include <csignal>
#include <dlfcn.h>
#endif

int main (int argc, char** argv)
{
    support::holdSqliteLocksIfAsked (argc, argv);
    testing::InitGoogleTest (&argc, argv);
#ifndef _WIN32
    std::signal (SIGPIPE, SIG_IGN);

    // JUCE unloads Xlib as it shuts down, and the leak checker would take the library's own tables for lost.
    dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);

    // Likewise the OpenMP run-time, which a loaded plug-in brings in and takes along when it is unloaded.
    dlopen ("libgomp.so.1", RTLD_LAZY | RTLD_NODELETE);
#endif

    const support::ProcessHome home;
    platform::setOpener ([] (const std::string&) { return true; });

    // The tests run on the message thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
