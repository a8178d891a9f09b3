/*
 * Overrides a labelled slider's mouse handling: the base slider acts first, then the value label,
 * if there is one, is shown or hidden.
 */
#include "ui/widgets/knobs/SliderMidiAware.h"

SliderMidiAware::SliderMidiAware (SliderStyle style, const juce::String& name) : LabelledSlider (style, name)
{
    // Read once here, so a later change of the default does not reach this slider.
    setMouseDragSensitivity (KnobSettings::dragSensitivity);
}

bool SliderMidiAware::isValueEditPress (juce::ModifierKeys modifiers) const
{
    // An exact match: one extra modifier or button flag and the press does not count.
    return modifiers.getRawFlags() == KnobSettings::valueEditModifiers;
}

void SliderMidiAware::mouseExit (const juce::MouseEvent& event)
{
    Slider::mouseExit (event);

    // Hiding a label during editing would take the text editor away from the user.
    if (auto* label = getValueLabel(); label != nullptr && ! label->isBeingEdited() && ! label->isKeptVisible())
        label->setVisible (false);
}

void SliderMidiAware::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() && isEnabled())
        Slider::mouseDoubleClick (event);
}

void SliderMidiAware::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Slider::mouseWheelMove (event, wheel);

    if (auto* label = getValueLabel();
        label != nullptr && isEnabled() && getLocalBounds().contains (event.getPosition()))
        label->setVisible (true);
}
