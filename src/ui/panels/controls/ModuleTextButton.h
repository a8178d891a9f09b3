#pragma once

#include "ui/widgets/fields/ComboBoxWithButton.h"

/** A choice, shown as a line of text that opens the menu of a hidden combo box. */
class ModuleTextButton : public ComboBoxWithButton
{
public:
    static constexpr int designHeight = 24;

    ModuleTextButton();

    void setTextColour (juce::Colour colour);
};
