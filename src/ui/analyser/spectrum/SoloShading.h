#pragma once

#include <juce_graphics/juce_graphics.h>

struct SoloRegion;

/** Darkens parts of the spectrum for a soloed band, with a short fade at each edge. */
void drawSoloShading (juce::Graphics&, juce::Rectangle<float> view, const SoloRegion&);
