#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <thread>

namespace Halden::juce_ext
{
/** What a view owns its attachments through. */
class IParameterAttachment
{
public:
    virtual ~IParameterAttachment() = default;
};

/** Connects a host parameter with some control, in normalised values. The callback runs on the message thread only;
    changes from other threads neither allocate nor lock, and are collected into one later call with the latest value.
    The parameter must outlive the attachment. */
class ParameterAttachment final : private juce::AudioProcessorParameter::Listener
{
public:
    ParameterAttachment (juce::AudioProcessorParameter&, std::function<void (float)> moveControl);
    ~ParameterAttachment() override;

    /** Makes the control show the parameter's present value. */
    void sendInitialUpdate();

    void setValueAsCompleteGesture (float newValue);

    void beginGesture();
    void setValueAsPartOfGesture (float newValue);
    void endGesture();

private:
    class Poller;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void deliverPendingValue();

    juce::AudioProcessorParameter& parameter;
    std::atomic<float> lastValue { 0.0f };
    std::atomic<bool> pending { false };
    std::function<void (float)> setValue;
    const std::thread::id creatingThread = std::this_thread::get_id();
    juce::SharedResourcePointer<Poller> poller;

    JUCE_DECLARE_NON_COPYABLE (ParameterAttachment)
};
} // namespace Halden::juce_ext
