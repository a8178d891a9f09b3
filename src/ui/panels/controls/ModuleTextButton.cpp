/*
 * Hides the combo box, so that the button alone shows the choice, and styles that button with two
 * drawing flags and a colour.
 */
#include "ui/panels/controls/ModuleTextButton.h"

#include "ui/look/DrawingProperties.h"
#include "ui/panels/controls/PanelColours.h"

ModuleTextButton::ModuleTextButton()
{
    getComboBox().setVisible (false);
    getButton().getProperties().set (DrawingProperty::textButtonSpecialFont, true);
    getButton().getProperties().set (DrawingProperty::textButtonDoNotBreakTextInLines, true);
    setTextColour (PanelColours::readout);
}

void ModuleTextButton::setTextColour (juce::Colour colour)
{
    // Both states get the same colour, so toggling the button does not change its text.
    getButton().setColour (juce::TextButton::textColourOffId, colour);
    getButton().setColour (juce::TextButton::textColourOnId, colour);
}
