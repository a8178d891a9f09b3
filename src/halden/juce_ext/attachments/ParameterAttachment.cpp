#include "halden/juce_ext/attachments/ParameterAttachment.h"

namespace Halden::juce_ext
{
/** One timer for all attachments. Posting a message instead would allocate and lock on the audio thread. */
class ParameterAttachment::Poller final : private juce::Timer
{
public:
    Poller() { startTimerHz (pollsPerSecond); }

    juce::Array<ParameterAttachment*> attachments;

private:
    static constexpr int pollsPerSecond = 60;

    void timerCallback() override
    {
        // By index, because a control's reaction may add or remove attachments.
        for (int index = 0; index < attachments.size(); ++index)
            attachments[index]->deliverPendingValue();
    }
};

ParameterAttachment::ParameterAttachment (juce::AudioProcessorParameter& parameterToUse,
                                          std::function<void (float)> moveControl)
    : parameter (parameterToUse),
      setValue (std::move (moveControl))
{
    poller->attachments.add (this);
    parameter.addListener (this);
}

ParameterAttachment::~ParameterAttachment()
{
    parameter.removeListener (this);
    poller->attachments.removeFirstMatchingValue (this);
}

void ParameterAttachment::sendInitialUpdate()
{
    lastValue = parameter.getValue();
    pending = true;
    deliverPendingValue();
}

void ParameterAttachment::setValueAsCompleteGesture (float newValue)
{
    if (newValue == parameter.getValue())
        return;

    beginGesture();
    parameter.setValueNotifyingHost (newValue);
    endGesture();
}

void ParameterAttachment::beginGesture()
{
    parameter.beginChangeGesture();
}

void ParameterAttachment::setValueAsPartOfGesture (float newValue)
{
    if (newValue != parameter.getValue())
        parameter.setValueNotifyingHost (newValue);
}

void ParameterAttachment::endGesture()
{
    parameter.endChangeGesture();
}

void ParameterAttachment::parameterValueChanged (int, float newValue)
{
    lastValue = newValue;
    pending = true;

    // Asking JUCE for the message thread takes a lock, so the audio thread is ruled out first.
    if (std::this_thread::get_id() == creatingThread && juce::MessageManager::existsAndIsCurrentThread())
        deliverPendingValue();
}

void ParameterAttachment::deliverPendingValue()
{
    if (pending.exchange (false) && setValue)
        setValue (lastValue);
}
} // namespace Halden::juce_ext
