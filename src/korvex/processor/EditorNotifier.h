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

    /** The host's saved state could not be read. The editor that is open is told, or else the next one to open. */
    void postUnreadableState();

    /** The local database cannot be kept: as the news above, for the editor that is open or else the next one. */
    void postDatabaseUnavailable();

    /** For the message thread, as an editor opens: it hears the news that waited for it. */
    void editorOpened();

    /** Tells an editor the latest settings at once. For the message thread. */
    void sendAudioSettings (juce::AudioProcessorEditor* editor) const;

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    std::atomic<float> latestSampleRate { 0.0f };
    std::atomic<int> latestBlockSize { 0 };
    std::atomic<bool> hasNewSettings { false }, hasNewProfile { false }, hasUnreadableState { false },
        hasDatabaseUnavailable { false };
};
