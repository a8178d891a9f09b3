#pragma once

#include "ui/widgets/knobs/MidiConfigurableControl.h"

/** A combo box that tells its owner just before its popup opens, so that the items can be brought up to date. */
class ComboBoxWithClickCallback : public MidiConfigurableWidget<juce::ComboBox>
{
public:
    using MidiConfigurableWidget::MidiConfigurableWidget;

    std::function<void()> onClick;

    void showPopup() override
    {
        if (onClick)
            onClick();

        ComboBox::showPopup();
    }
};
