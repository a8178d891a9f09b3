#pragma once

#include "halden/juce_ext/attachments/ParameterAttachment.h"

namespace Halden::juce_ext
{
/** Keeps a button's toggle state and a host parameter in step. A click is one whole gesture; a change of the parameter
    sets the button without notifying its listeners. A switch shows on exactly where its text is its on text. Either the
   button or the attachment may be deleted first. */
class ButtonParameterAttachment final : public IParameterAttachment,
                                        private juce::Button::Listener,
                                        private juce::ComponentListener
{
public:
    ButtonParameterAttachment (juce::AudioProcessorParameter&, juce::Button&);
    ~ButtonParameterAttachment() override;

private:
    void setButton (float value);

    void buttonClicked (juce::Button*) override;
    void componentBeingDeleted (juce::Component&) override { componentDeleted = true; }

    juce::AudioProcessorParameter& parameter;
    juce::Button& button;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false, componentDeleted = false;
};
} // namespace Halden::juce_ext
