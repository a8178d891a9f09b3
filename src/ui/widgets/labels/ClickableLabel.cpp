/*
 * Makes a label look and act like a link by switching between two fonts that the constructor
 * builds, with the hover and enabled flags deciding whether a press counts.
 */
#include "ui/widgets/labels/ClickableLabel.h"

#include "ui/look/Fonts.h"

namespace
{
constexpr float linkFontScale = 0.56f;
}

ClickableLabel::ClickableLabel (float fontHeight)
    : normalFont (makeFont (getInterSemiBoldTypeface(), fontHeight)),
      pressedFont (makeFont (getInterBoldTypeface(), fontHeight))
{
}

void ClickableLabel::useUnderlined (juce::Font font)
{
    // The font came in by value, so the underline never reaches the stored fonts.
    font.setUnderline (true);
    setFontScaled (font, linkFontScale);
}

void ClickableLabel::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    useUnderlined (normalFont);
}

void ClickableLabel::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    setFontScaled (normalFont, linkFontScale);
}

void ClickableLabel::mouseDown (const juce::MouseEvent&)
{
    if (hovered && clickEnabled)
        useUnderlined (pressedFont);
}

void ClickableLabel::mouseUp (const juce::MouseEvent&)
{
    if (! hovered || ! clickEnabled)
        return;

    useUnderlined (normalFont);

    // Runs a copy, because the callback may delete this label and onClick with it.
    if (const auto action = onClick)
        action();
}
