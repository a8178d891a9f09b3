#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A label whose font height is a fixed proportion of its own height: at first, all of it. */
class AutoResizableLabel : public juce::Label
{
public:
    explicit AutoResizableLabel (const juce::String& name = {}, const juce::String& text = {}) : Label (name, text) {}

    void setFontScaled (const juce::Font& font, float scale)
    {
        fontScale = scale;
        setFont (font.withHeight ((float) getHeight() * fontScale));
    }

    void resized() override
    {
        setFontScaled (getFont(), fontScale);
        Label::resized();
    }

private:
    float fontScale = 1.0f;
};
