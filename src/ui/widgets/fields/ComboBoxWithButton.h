#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A combo box under a transparent button, which opens the box's popup and can show a text of its own. */
class ComboBoxWithButton : public juce::Component
{
public:
    ComboBoxWithButton();

    void setButtonText (const juce::String& text) { button.setButtonText (text); }
    juce::TextButton& getButton() { return button; }
    juce::ComboBox& getComboBox() { return box; }

    /** Called just before the popup opens. */
    std::function<void()> onClick;

    /** Called when the selection has changed. */
    std::function<void()> onChange;

    void resized() override;

private:
    juce::TextButton button;
    juce::ComboBox box;
};
