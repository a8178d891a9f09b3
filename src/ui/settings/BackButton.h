#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A light square with an arrowhead that points left. It takes a text button's colour ids. */
class BackButton : public juce::Button
{
public:
    explicit BackButton (const juce::String& name);

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
};
