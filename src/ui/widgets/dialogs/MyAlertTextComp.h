#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A read-only, centred block of text. The caller sizes it and adds it to the alert as a custom component. */
class MyAlertTextComp : public juce::TextEditor
{
public:
    MyAlertTextComp (const juce::AlertWindow& owner, const juce::String& text, const juce::Font& font);
};
