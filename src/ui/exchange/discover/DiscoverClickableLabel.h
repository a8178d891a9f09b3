#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A message that is a link: underlined under the mouse, and in a second font while it is pressed. */
class DiscoverClickableLabel final : public juce::Label
{
public:
    void setFonts (const juce::Font& normal, const juce::Font& pressed);

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    std::function<void()> onClick;

private:
    void useFont (juce::Font);

    juce::Font normalFont = getFont(), pressedFont = getFont();
    bool hovered = false;
};
