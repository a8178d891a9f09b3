#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The shapes that the look and feels and the widgets share. */
namespace Drawing
{
constexpr float cornerRadius = 4.0f;
constexpr float popupCornerRadius = 8.0f;
constexpr float disabledAlpha = 0.5f;

/** The colour, faded while the component or one of its parents is disabled. */
juce::Colour fadedIfDisabled (juce::Colour colour, const juce::Component& component);

void fillRounded (juce::Graphics&, juce::Rectangle<int> area, juce::Colour, float radius = cornerRadius);

/** A one-pixel line just inside the area. */
void outlineRounded (juce::Graphics&, juce::Rectangle<int> area, juce::Colour, float radius = cornerRadius);

/** The background and border of an alert or popup, in the component's alert-window colours. */
void drawPopupFrame (juce::Graphics&, const juce::Component& popup);

/** A button's outlined body, with square corners on the sides where it is connected to a neighbour. */
void drawButtonBody (juce::Graphics&, const juce::Button&, juce::Colour fill, float radius);

/** A button's text in the current colour, fitted into the top proportion of its height. */
void drawButtonLabel (juce::Graphics&, const juce::TextButton&, const juce::Font&, int maxLines, float topProportion);

/** Two lines that meet at the tip. */
juce::Path makeChevron (juce::Point<float> start, juce::Point<float> tip, juce::Point<float> end);
} // namespace Drawing
