#pragma once

#include "ui/analyser/spectrum/SpectrumAxes.h"

#include <juce_graphics/juce_graphics.h>

/** The lines and numbers over the spectrum. */
namespace SpectrumGrid
{
void drawFrequencyLines (juce::Graphics&, juce::Rectangle<float> view);
void drawFrequencyLabels (juce::Graphics&, juce::Rectangle<float> view);

/** Leaves 0 dB free for the EQ's curve. */
void drawLevelLines (juce::Graphics&, juce::Rectangle<float> view, const DecibelRange&);

/** Leaves out 0 dB, and plus and minus the level that the range selector already names. The numbers end at least
    rightClearance from the right edge. */
void drawLevelLabels (juce::Graphics&, juce::Rectangle<float> view, const DecibelRange&, int namedLevel,
                      float rightClearance);
} // namespace SpectrumGrid
