#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The component properties through which a view steers how its controls are drawn:
    button.getProperties().set (DrawingProperty::textButtonSpecialFont, true). */
namespace DrawingProperty
{
// Flags: true, or the text "true".
constexpr auto textButtonSpecialFont = "TextButtonSpecialFont";
constexpr auto textButtonDoNotBreakTextInLines = "TextButtonDoNotBreakTextInLines";
constexpr auto disableMouseOverlay = "DisableMouseOverlay";
constexpr auto drawChoiceArrows = "DrawChoiceArrows";
constexpr auto drawSortArrows = "DrawSortArrows";

// Floating-point numbers. An integer does not count.
constexpr auto textButtonFontProportion = "TextButtonFontProportion";
constexpr auto textButtonUseTopProportionOnly = "TextButtonUseTopProportionOnly";
constexpr auto mouseOverColorBrightness = "MouseOverColorBrightness";

// Numbers of either kind.
constexpr auto textButtonBorderRadiusHeightProportion = "TextButtonBorderRadiusHeightProportion";
constexpr auto textButtonBorderThicknessHeightProportion = "TextButtonBorderThicknessHeightProportion";

/** Set to trackDrawStyle, a linear slider is a track with a round thumb in place of a fader. */
constexpr auto drawStyle = "DrawStyle";
constexpr auto trackDrawStyle = "JuceDefault";

bool isFlagSet (const juce::Component& component, const juce::Identifier& name);
std::optional<float> getFloat (const juce::Component& component, const juce::Identifier& name);
} // namespace DrawingProperty
