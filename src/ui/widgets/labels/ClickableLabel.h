#pragma once

#include "ui/widgets/labels/AutoResizableLabel.h"

#include <functional>

/** A link: underlined under the mouse and bold while pressed. Until the first mouse event it keeps its owner's font. */
class ClickableLabel : public AutoResizableLabel
{
public:
    explicit ClickableLabel (float fontHeight);

    void setClickEnabled (bool shouldBeClickable) { clickEnabled = shouldBeClickable; }

    /** It may delete the label. */
    std::function<void()> onClick;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void useUnderlined (juce::Font font);

    const juce::Font normalFont, pressedFont;
    bool hovered = false, clickEnabled = true;
};
