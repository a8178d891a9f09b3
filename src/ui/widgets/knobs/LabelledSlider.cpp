#include "ui/widgets/knobs/LabelledSlider.h"

LabelledSlider::LabelledSlider (SliderStyle style, const juce::String& name) : MidiConfigurableWidget (name)
{
    setSliderStyle (style);
    setSliderSnapsToMousePosition (false);
    setRange (0.0, 1.0);
    setTextBoxStyle (NoTextBox, true, 0, 0);
    setDoubleClickReturnValue (true, 0.5, juce::ModifierKeys::altModifier);
    setPopupMenuEnabled (false);
}

void LabelledSlider::setValueLabel (KnobListeningValueLabel* label)
{
    if (label == nullptr)
        return;

    valueLabel = label;
    label->followSlider (this);
}

void LabelledSlider::setValueLabel (KnobListeningValueLabel* label, const Halden::ParameterTextToValueMapper& mapper)
{
    if (label == nullptr)
        return;

    setValueLabel (label);
    label->valueToText = nullptr;
    label->setMapper (mapper);
}

void LabelledSlider::handleMouseDown (const juce::MouseEvent& event)
{
    pressEditsValue = isValueEditPress (event.mods);

    if (! pressEditsValue)
    {
        Slider::mouseDown (event);
    }
    else if (valueLabel != nullptr && isEnabled())
    {
        valueLabel->setVisible (true);
        valueLabel->showEditor();
    }
}

// The slider has not seen a press that edits the value, and would go on from the drag before it.
void LabelledSlider::handleMouseDrag (const juce::MouseEvent& event)
{
    if (isEnabled() && ! pressEditsValue)
        Slider::mouseDrag (event);
}

void LabelledSlider::handleMouseUp (const juce::MouseEvent& event)
{
    if (! pressEditsValue)
        Slider::mouseUp (event);
}
