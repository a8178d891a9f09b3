#include "halden/juce_ext/attachments/ButtonParameterAttachment.h"

namespace Halden::juce_ext
{
ButtonParameterAttachment::ButtonParameterAttachment (juce::AudioProcessorParameter& parameter,
                                                      juce::Button& buttonToUse)
    : button (buttonToUse),
      attachment (parameter, [this] (float value) { setButton (value); })
{
    attachment.sendInitialUpdate();

    button.addListener (this);
    button.addComponentListener (this);
}

ButtonParameterAttachment::~ButtonParameterAttachment()
{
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
    button.setToggleState (value >= 0.5f, juce::dontSendNotification);
}

void ButtonParameterAttachment::buttonClicked (juce::Button*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}
} // namespace Halden::juce_ext
