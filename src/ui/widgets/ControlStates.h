#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** For a control that draws itself alike whether it is enabled or not. */
inline void setEnabledWithAlpha (juce::Component& control, bool isEnabled, float disabledAlpha,
                                 float enabledAlpha = 1.0f)
{
    control.setEnabled (isEnabled);
    control.setAlpha (isEnabled ? enabledAlpha : disabledAlpha);
}

/** The slider then goes from 0 to 1 in this many equal steps. */
inline void setSliderStepRange (juce::Slider& slider, int numSteps)
{
    jassert (numSteps > 0);
    slider.setNormalisableRange ({ 0.0, 1.0, 1.0 / numSteps });
}
