#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KorvexProfilerAudioProcessor;
class ProgramBankManager;

/** The views, as the processor knows them. It owns one for its whole life, so this is also the place to keep the look
    and feel installed.
*/
class KorvexUserInterface
{
public:
    virtual ~KorvexUserInterface() = default;

    /** The editor comes with its timer running. Its destructor calls the processor's setEditorOpen (false). */
    virtual std::unique_ptr<juce::AudioProcessorEditor> createEditor (KorvexProfilerAudioProcessor& processor) = 0;
};

/** What the processor tells its open editor, if that derives from this. Always called on the message thread. */
class KorvexEditorInterface
{
public:
    virtual ~KorvexEditorInterface() = default;

    /** Once after the editor is made, when both may still be 0, and after every preparation. */
    virtual void audioSettingsChanged (float sampleRate, int blockSize) = 0;

    virtual void profileLoaded() = 0;

    /** The host's saved state could not be read, and the plug-in started from the default program. */
    virtual void hostStateUnreadable() = 0;

    /** SQLCipher is missing or cannot be used: nothing is kept in the local database. Told once in a process. */
    virtual void databaseUnavailable() = 0;

    /** A download has been saved: load it as if it had been picked in a browser. */
    virtual void showSavedProgram (ProgramBankManager& manager, const std::string& bank, const std::string& name) = 0;
};
