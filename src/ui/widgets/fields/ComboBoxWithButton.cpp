#include "ui/widgets/fields/ComboBoxWithButton.h"

#include "ui/look/DrawingProperties.h"

ComboBoxWithButton::ComboBoxWithButton()
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    button.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    button.getProperties().set (DrawingProperty::disableMouseOverlay, "true");

    button.onClick = [this]
    {
        if (onClick)
            onClick();

        box.showPopup();
    };

    box.onChange = [this]
    {
        if (onChange)
            onChange();
    };

    addAndMakeVisible (box);
    addAndMakeVisible (button);
}

void ComboBoxWithButton::resized()
{
    box.setBounds (getLocalBounds());
    button.setBounds (getLocalBounds());
}
