#pragma once

#include <juce_graphics/juce_graphics.h>

namespace PanelColours
{
inline const juce::Colour caption { 0xff9f9fa2 };
inline const juce::Colour litTitle { 0xfff7953a };
inline const juce::Colour titleHover = juce::Colour (0xff959595).withAlpha (0.15f);

/** Of whatever shows a value or a choice: menus, screens and read-outs. */
inline const juce::Colour readout { 0xff956a53 };
inline const juce::Colour missingModel { 0xffff0000 };

inline const juce::Colour meterTop { 0xfff27248 };
inline const juce::Colour meterBottom { 0xffd73e0c };
} // namespace PanelColours
