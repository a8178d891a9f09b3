#pragma once

#include "ui/widgets/knobs/MidiConfigurableControl.h"

/** A toggling text button with an icon on top, taken from a film strip of two frames: off above, on below. */
class FilmStripIconButton : public MidiConfigurableWidget<juce::TextButton>
{
public:
    /** The scale is the icon's size as a proportion of the button's, which starts as that of one frame. */
    FilmStripIconButton (juce::Image iconStrip, float iconScale, const juce::String& name = {});

    void paint (juce::Graphics&) override;

private:
    const juce::Image icon;
    const float iconScale;
};
