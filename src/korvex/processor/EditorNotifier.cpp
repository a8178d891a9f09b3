#include "korvex/processor/EditorNotifier.h"

void EditorNotifier::postAudioSettings (float sampleRate, int blockSize)
{
    latestSampleRate = sampleRate;
    latestBlockSize = blockSize;
    hasNewSettings = true;
    triggerAsyncUpdate();
}

void EditorNotifier::postProfileLoaded()
{
    hasNewProfile = true;
    triggerAsyncUpdate();
}

void EditorNotifier::sendAudioSettings (juce::AudioProcessorEditor* editor) const
{
    if (auto* listener = dynamic_cast<KorvexEditorInterface*> (editor))
        listener->audioSettingsChanged (latestSampleRate, latestBlockSize);
}

void EditorNotifier::handleAsyncUpdate()
{
    auto* editor = processor.getActiveEditor();

    if (hasNewSettings.exchange (false))
        sendAudioSettings (editor);

    if (hasNewProfile.exchange (false))
        if (auto* listener = dynamic_cast<KorvexEditorInterface*> (editor))
            listener->profileLoaded();
}
