#pragma once

#include "halden/juce_ext/attachments/ParameterAttachment.h"

namespace Halden::juce_ext
{
/** Keeps a slider (given the range 0 to 1) and a host parameter in step. A change of the parameter moves the slider
    without notifying its listeners. Either the slider or the attachment may be deleted first. */
class SliderParameterAttachment final : public IParameterAttachment,
                                        private juce::Slider::Listener,
                                        private juce::ComponentListener
{
public:
    SliderParameterAttachment (juce::AudioProcessorParameter&, juce::Slider&);
    ~SliderParameterAttachment() override;

private:
    void moveSlider (float value);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void componentBeingDeleted (juce::Component&) override { componentDeleted = true; }

    juce::Slider& slider;
    ParameterAttachment attachment;
    bool ignoreCallbacks = false, componentDeleted = false, dragging = false;
};
} // namespace Halden::juce_ext
