/*
 * Sets up the labels that panels use for titles and captions. Both constructors call makePassive()
 * for the shared look and mouse behaviour, then hand a font and its proportion to setFontScaled().
 * A caption also recomputes its side margins whenever it is resized.
 */
#include "ui/panels/controls/ModuleLabels.h"

#include "ui/look/Fonts.h"
#include "ui/panels/controls/PanelColours.h"

namespace
{
constexpr float titleKerning = 0.1f;
constexpr float titleFontProportion = 5.0f / 12.0f;
constexpr float captionFontProportion = 17.0f / 30.0f;
constexpr float smallFontProportion = 0.5f;
constexpr float captionMarginPerHeight = 1.0f / 6.0f;

void makePassive (juce::Label& label)
{
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, PanelColours::caption);
    label.setInterceptsMouseClicks (false, false);
}
} // namespace

ModuleHeaderLabel::ModuleHeaderLabel (const juce::String& title) : AutoResizableLabel (title, title)
{
    makePassive (*this);
    setFontScaled (makeFont (getInterBoldTypeface()).withExtraKerningFactor (titleKerning), titleFontProportion);
}

CustomModuleGUILabel::CustomModuleGUILabel (const juce::String& caption, CaptionStyle style)
    : AutoResizableLabel ({}, caption)
{
    // The styles pair off as follows: standard is spaced and larger, meter spaced and smaller,
    // heading bold and larger, small bold and smaller.
    const bool isSpaced = style == CaptionStyle::standard || style == CaptionStyle::meter;
    const bool isSmall = style == CaptionStyle::small || style == CaptionStyle::meter;

    makePassive (*this);
    setFontScaled (isSpaced ? makeModuleFont() : makeFont (getInterBoldTypeface()),
                   isSmall ? smallFontProportion : captionFontProportion);
}

void CustomModuleGUILabel::resized()
{
    // A label's own margins are in pixels, which would squeeze the text of a small window.
    setBorderSize ({ 0, proportionOfHeight (captionMarginPerHeight), 0, proportionOfHeight (captionMarginPerHeight) });
    // The base class runs last, so it finds the new margins in place. They are 4 pixels each at
    // the design height of 24, and 2 at a height of 12.
    AutoResizableLabel::resized();
}
