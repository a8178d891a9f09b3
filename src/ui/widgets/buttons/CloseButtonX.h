#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A round button with a cross, which also answers the Escape key. */
class CloseButtonX : public juce::Button
{
public:
    explicit CloseButtonX (const juce::String& name = {});

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;
};
