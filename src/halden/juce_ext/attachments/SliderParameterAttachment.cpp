/*
 * Shows a parameter on a slider in normalised values and sends the slider's moves back as parts of
 * a host gesture. The constructor installs the text functions and the range before the first value
 * arrives, and listens to the slider last, so that setting up reports nothing to the host. Later,
 * ignoreCallbacks keeps parameter changes from echoing back.
 */
#include "halden/juce_ext/attachments/SliderParameterAttachment.h"

namespace Halden::juce_ext
{
SliderParameterAttachment::SliderParameterAttachment (juce::AudioProcessorParameter& parameter,
                                                      juce::Slider& sliderToUse)
    : slider (sliderToUse),
      attachment (parameter, [this] (float value) { moveSlider (value); })
{
    // Both text functions hold the parameter, not this, because they stay on the slider after the
    // attachment has gone; the parameter must outlive their use.
    slider.valueFromTextFunction = [&parameter] (const juce::String& text)
    { return static_cast<double> (parameter.getValueForText (text)); };

    slider.textFromValueFunction = [&parameter] (double value)
    { return parameter.getText (static_cast<float> (value), 0); };

    // Five steps give an interval of 1 / 4 = 0.25. A single step would divide by zero, so it
    // counts as continuous, with interval 0.
    const auto isStepped = parameter.isDiscrete() && parameter.getNumSteps() > 1;
    slider.setRange (0.0, 1.0, isStepped ? 1.0 / (parameter.getNumSteps() - 1) : 0.0);
    slider.setDoubleClickReturnValue (true, parameter.getDefaultValue());

    attachment.sendInitialUpdate();
    // setValue does not refresh the text when the value stays the same, so the new text function
    // needs this call.
    slider.updateText();
    slider.valueChanged();

    slider.addListener (this);
    slider.addComponentListener (this);
}

SliderParameterAttachment::~SliderParameterAttachment()
{
    // A window that closes under the mouse must not leave the host waiting for the end of the gesture.
    if (dragging)
        attachment.endGesture();

    if (! componentDeleted)
    {
        slider.removeListener (this);
        slider.removeComponentListener (this);
    }
}

void SliderParameterAttachment::moveSlider (float value)
{
    if (componentDeleted)
        return;

    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    slider.setValue (value, juce::dontSendNotification);
}

void SliderParameterAttachment::sliderValueChanged (juce::Slider*)
{
    if (! ignoreCallbacks)
        attachment.setValueAsPartOfGesture (static_cast<float> (slider.getValue()));
}

void SliderParameterAttachment::sliderDragStarted (juce::Slider*)
{
    // Remembered so that the destructor can end a gesture still open.
    dragging = true;
    attachment.beginGesture();
}

void SliderParameterAttachment::sliderDragEnded (juce::Slider*)
{
    dragging = false;
    attachment.endGesture();
}
} // namespace Halden::juce_ext
