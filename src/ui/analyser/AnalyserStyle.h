#pragma once

#include <juce_graphics/juce_graphics.h>

#include <span>

/** What the spectrum and the waveform view have in common. */
namespace AnalyserStyle
{
constexpr int designWidth = 1154;
constexpr int designHeight = 438;

inline const juce::Colour backgroundTop { 0xff212122 };
inline const juce::Colour backgroundBottom { 0xff121212 };
inline const juce::Colour grid { 0xff3b3a3d };
inline const juce::Colour scaleText { 0xff956a53 };
inline const juce::Colour neutralText { 0xff9f9fa2 };

/** As a proportion of the view's height. */
constexpr float gridThickness = 0.001678082f;

void fillBackground (juce::Graphics&, juce::Rectangle<float> view);

/** Lines across the view that fade out towards both sides. */
void drawHorizontalGrid (juce::Graphics&, juce::Rectangle<float> view, std::span<const float> positions);

/** Sets the colour and the font of the scales' numbers. */
void useScaleText (juce::Graphics&, juce::Rectangle<float> view);
} // namespace AnalyserStyle
