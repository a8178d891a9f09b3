#pragma once

#include "ui/look/KnobSettings.h"
#include "ui/widgets/knobs/LabelledSlider.h"

/** The base of the knobs. The wheel shows its value label, and leaving the knob hides the label again. */
class SliderMidiAware : public LabelledSlider
{
public:
    explicit SliderMidiAware (SliderStyle style, const juce::String& name = {});

    void attachValueLabel (KnobListeningValueLabel* label) { setValueLabel (label); }

    void attachValueLabelWithMapper (KnobListeningValueLabel* label, const Halden::ParameterTextToValueMapper& mapper)
    {
        setValueLabel (label, mapper);
    }

    static void setDefaultDragSensitivity (int pixels) { KnobSettings::dragSensitivity = pixels; }
    static void setValueEditModifiers (int flags) { KnobSettings::valueEditModifiers = flags; }

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

private:
    bool isValueEditPress (juce::ModifierKeys) const override;
};
