#pragma once

#include "ui/widgets/buttons/OutlinedButtons.h"
#include "ui/widgets/labels/AutoResizableLabel.h"

/** What the capture's screens have in common. Sizes are those of the design. */
namespace TracerStyle
{
constexpr int pageWidth = 1154, pageHeight = 438;
constexpr int centreX = 579, buttonRowY = 395;
constexpr int labelHeight = 21;
constexpr unsigned ticksPerRefresh = 4;

constexpr float titleFontHeight = 29.8f, bodyFontHeight = 18.3f;
constexpr float labelFontProportion = 0.87142855f;

inline const juce::Colour backgroundColour { 0xff141414 }, textColour { 0xffeeeeee }, accentColour { 0xfffd9536 };

constexpr auto checkMarkIcon = "checked.svg";

/** Gives a button of the bottom row its size and colours. */
void styleButton (FancyTextButton& button);

void styleLabel (AutoResizableLabel& label, int width, juce::Justification justification,
                 float fontProportion = labelFontProportion);

/** A black drawing of the product's archive in another colour; null if it is missing. */
const juce::Drawable* getIcon (const std::string& name, juce::Colour colour);

/** Makes a drawable button a plain, square picture of an icon. */
void styleMark (juce::DrawableButton& mark, const std::string& iconName, juce::Colour colour, int size);
} // namespace TracerStyle

/** The row of steps at the top of a screen; those up to the active one are lit. */
void drawTracerTabs (juce::Graphics& g, const juce::StringArray& names, int activeIndex, float scale, int width);
