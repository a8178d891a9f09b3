#pragma once

#include "halden/juce_ext/attachments/SliderParameterAttachment.h"
#include "ui/widgets/knobs/HiddenSlider.h"

/** A host parameter's value as a text that can be dragged up and down. */
class EqValueField final : public juce::Component
{
public:
    EqValueField (const juce::String& title, const Halden::ParameterTextToValueMapper&);

    /** Lets go of the parameter before, and ends its gesture if one is open. Null binds none. */
    void attach (juce::AudioProcessorParameter*);

    void resized() override;

    KnobListeningValueLabel label;
    HiddenSlider slider;

private:
    std::unique_ptr<Halden::juce_ext::SliderParameterAttachment> attachment;
};
