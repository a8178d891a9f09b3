#pragma once

#include "korvex/processor/KorvexUserInterface.h"

#include <atomic>

/** Takes news from any thread but the audio thread to the editor that is open when it arrives. */
class EditorNotifier final : private juce::AsyncUpdater
{
public:
    explicit EditorNotifier (juce::AudioProcessor& owner) : processor (owner) {}
    ~EditorNotifier() override { cancelPendingUpdate(); }

    void postAudioSettings (float sampleRate, int blockSize);
    void postProfileLoaded();

    /** Tells an editor the latest settings at once. For the message thread. */
    void sendAudioSettings (juce::AudioProcessorEditor* editor) const;

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    std::atomic<float> latestSampleRate { 0.0f };
    std::atomic<int> latestBlockSize { 0 };
    std::atomic<bool> hasNewSettings { false }, hasNewProfile { false };
};
