/*
 * Carries values both ways between a toggle button and a ParameterAttachment, which calls
 * setButton when the parameter changes, while a click goes out through buttonClicked.
 * ignoreCallbacks stops the first path from feeding the second.
 */
#include "halden/juce_ext/attachments/ButtonParameterAttachment.h"

namespace Halden::juce_ext
{
ButtonParameterAttachment::ButtonParameterAttachment (juce::AudioProcessorParameter& parameterToUse,
                                                      juce::Button& buttonToUse)
    : parameter (parameterToUse),
      button (buttonToUse),
      attachment (parameterToUse, [this] (float value) { setButton (value); })
{
    attachment.sendInitialUpdate();

    button.addListener (this);
    button.addComponentListener (this);
}

ButtonParameterAttachment::~ButtonParameterAttachment()
{
    // After componentBeingDeleted the reference to the button dangles, so it must not be touched
    // here.
    if (! componentDeleted)
    {
        button.removeListener (this);
        button.removeComponentListener (this);
    }
}

void ButtonParameterAttachment::setButton (float value)
{
    if (componentDeleted)
        return;

    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    const bool isSwitch = parameter.getNumSteps() == 2;
    // A two-step parameter whose text at 0.3 equals its text at 1.0 shows as on; with other step
    // counts 0.3 is off.
    const bool isOn = isSwitch ? parameter.getText (value, 0) == parameter.getText (1.0f, 0) : value >= 0.5f;
    button.setToggleState (isOn, juce::dontSendNotification);
}

void ButtonParameterAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace Halden::juce_ext
