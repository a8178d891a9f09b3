#pragma once

#include "ui/widgets/knobs/LabelledSlider.h"

/** An invisible vertical slider to lay over a value label, so that the label can be dragged. */
class HiddenSlider : public LabelledSlider
{
public:
    explicit HiddenSlider (const juce::String& name = {});

    void attachValueLabel (KnobListeningValueLabel* label, const Halden::ParameterTextToValueMapper& mapper)
    {
        setValueLabel (label, mapper);
    }

    /** A double click opens the label's editor in place of resetting the value. */
    void setDoubleClickEditsValue (bool shouldEdit) { doubleClickEditsValue = shouldEdit; }

    std::function<void()> onMouseEnter, onMouseExit;

    void paint (juce::Graphics&) override {}
    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    bool isValueEditPress (juce::ModifierKeys) const override;
    void setLabelHovered (bool isHovered) const;

    bool doubleClickEditsValue = false;
};
