#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** An area that takes clicks and draws nothing. */
class TransparentButton : public juce::Button
{
public:
    explicit TransparentButton (const juce::String& name = {}) : Button (name) {}

    void paintButton (juce::Graphics&, bool, bool) override {}
};
