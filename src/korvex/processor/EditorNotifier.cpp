/*
 * Carries news to the open editor: each post raises a flag and triggers an asynchronous update,
 * and handleAsyncUpdate takes the flags down and calls the editor. Posts that arrive before the
 * update runs are merged into one call.
 */
#include "korvex/processor/EditorNotifier.h"

void EditorNotifier::postAudioSettings (float sampleRate, int blockSize)
{
    latestSampleRate = sampleRate;
    latestBlockSize = blockSize;
    // Raised after both values are stored, so that the handler does not take the flag and then
    // send the previous settings.
    hasNewSettings = true;
    triggerAsyncUpdate();
}

void EditorNotifier::postProfileLoaded()
{
    hasNewProfile = true;
    triggerAsyncUpdate();
}

void EditorNotifier::postUnreadableState()
{
    hasUnreadableState = true;
    triggerAsyncUpdate();
}

void EditorNotifier::postDatabaseUnavailable()
{
    hasDatabaseUnavailable = true;
    triggerAsyncUpdate();
}

void EditorNotifier::editorOpened()
{
    // Asks just for the two flags that can outlast an update without an editor.
    if (hasUnreadableState || hasDatabaseUnavailable)
        triggerAsyncUpdate();
}

void EditorNotifier::sendAudioSettings (juce::AudioProcessorEditor* editor) const
{
    // The cast also gives null for a null editor, so no editor needs no check of its own.
    if (auto* listener = dynamic_cast<KorvexEditorInterface*> (editor))
        listener->audioSettingsChanged (latestSampleRate, latestBlockSize);
}

void EditorNotifier::handleAsyncUpdate()
{
    auto* editor = processor.getActiveEditor();

    if (hasNewSettings.exchange (false))
        sendAudioSettings (editor);

    auto* listener = dynamic_cast<KorvexEditorInterface*> (editor);

    // The exchange comes first, so this news is dropped when no editor is open; the two below test
    // the listener first and keep theirs.
    if (hasNewProfile.exchange (false) && listener != nullptr)
        listener->profileLoaded();

    // Kept for the next editor while none is open.
    if (listener != nullptr && hasUnreadableState.exchange (false))
        listener->hostStateUnreadable();

    if (listener != nullptr && hasDatabaseUnavailable.exchange (false))
        listener->databaseUnavailable();
}
