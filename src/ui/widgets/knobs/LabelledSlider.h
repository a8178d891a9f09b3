#pragma once

#include "ui/widgets/knobs/MidiConfigurableControl.h"
#include "ui/widgets/labels/KnobListeningValueLabel.h"

/** What the knobs and the hidden sliders share: the range 0 to 1, no text box, and a value label whose editor opens on
    a certain press. The label is not owned; either of the two may be deleted first. */
class LabelledSlider : public MidiConfigurableWidget<juce::Slider>
{
public:
    KnobListeningValueLabel* getValueLabel() const { return valueLabel; }

protected:
    LabelledSlider (SliderStyle, const juce::String& name);

    /** These ignore a null label. The second also shows the value through the mapper at once. */
    void setValueLabel (KnobListeningValueLabel* label);
    void setValueLabel (KnobListeningValueLabel* label, const Halden::ParameterTextToValueMapper& mapper);

    virtual bool isValueEditPress (juce::ModifierKeys) const = 0;

    void handleMouseDown (const juce::MouseEvent&) override;
    void handleMouseDrag (const juce::MouseEvent&) override;
    void handleMouseUp (const juce::MouseEvent&) override;

private:
    SafePointer<KnobListeningValueLabel> valueLabel;
    bool pressEditsValue = false;
};
