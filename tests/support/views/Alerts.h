#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace support
{
/** The frontmost open alert or progress window, or null. Its name is its title. */
juce::AlertWindow* findAlert();

/** Delivers messages until the frontmost alert has this title or, with none given, has a button (a progress window
    has not). Null when that does not happen. */
juce::AlertWindow* waitForAlert (const juce::String& title = {});

/** As waitForAlert, for an alert that the test goes on to use: throws, and so fails the test, when none opens. */
juce::AlertWindow& getAlert (const juce::String& title = {});

juce::String getAlertMessage (const juce::AlertWindow& alert);

/** Waits for an alert with this button, clicks it, lets its callback run, and returns "title: message". The test fails
    when no such alert opens. */
juce::String answerAlert (const juce::String& buttonText);

/** Delivers messages until no progress window is open. */
[[nodiscard]] bool waitForProgressWindows();
} // namespace support
