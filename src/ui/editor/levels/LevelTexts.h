#pragma once

#include <juce_core/juce_core.h>

// The texts of the levels strip. A position is a control's, from 0 to 1.

/** Decibels with one decimal; silence is "-inf". */
juce::String levelToText (float amplitude);

/** A meter's readout: as levelToText, and "-inf" as well for a level below what a 24-bit sample can hold. */
juce::String meterLevelToText (float amplitude);

/** The middle of a fader is 0 dB. */
juce::String gainToText (float position);

/** The fader position for typed decibels, or the current one for a text that is anything more or less than a number. */
float textToGain (const juce::String& text, float currentPosition);

juce::String balanceToText (float position);
juce::String midSideBalanceToText (float position);
juce::String percentToText (float position);
