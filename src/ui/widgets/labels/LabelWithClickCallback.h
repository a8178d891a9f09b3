#pragma once

#include "ui/widgets/knobs/MidiConfigurableControl.h"

/** A label that reports every release of the mouse that its configuration menu does not take. */
class LabelWithClickCallback : public MidiConfigurableWidget<juce::Label>
{
public:
    using MidiConfigurableWidget::MidiConfigurableWidget;

    std::function<void()> onClick;

private:
    void handleMouseUp (const juce::MouseEvent& event) override
    {
        Label::mouseUp (event);

        if (onClick && isEnabled())
            onClick();
    }
};
