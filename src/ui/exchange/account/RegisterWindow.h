#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The panel in which an account gets its user name. It checks nothing: that is left to the service. */
class RegisterWindow final : public juce::Component
{
public:
    RegisterWindow();

    void resized() override;

    juce::TextEditor nameField;

private:
    juce::Label communityLabel, titleLabel, hintLabel, usageLabel;
    juce::TextButton saveButton { "Save username" }, cancelButton { "Cancel" };
};
