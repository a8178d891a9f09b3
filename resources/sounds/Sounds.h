#pragma once

#include "Entries.h"

namespace Resources
{
/** Stereo rooms named folder/name/variant.wav. */
Entries makeReverbResponses();

/** Short tonal colours for the delay's repeats, named Default/name/variant.wav. */
Entries makeDelayResponses();

/** Stereo noise at 96 kHz whose end runs on into its start. */
juce::MemoryBlock makeTapeHiss();

/** The signal that is played through outside gear, and from which its model learns. */
juce::MemoryBlock makeCaptureTone();
} // namespace Resources
