#pragma once

#include "korvex/tracing/preset/TraceSaving.h"

/** Asks where the current trace goes and what it is, and saves it. After a refusal it comes back as the user left it.
    Destroying it closes its window.
*/
class SaveTraceDialog
{
public:
    SaveTraceDialog (juce::Component& pluginEditor, Halden::juce_ext::AudioApplication& owner,
                     ProgramBankManagerStore& bankStore, TraceMode traceMode);

    void showSaveWindow();

    /** One of these ends the dialog's use, and may delete it. */
    std::function<void()> onSaved, onCancelled;

private:
    void addFolderFields();
    void addDescriptionFields();
    void handleSaveResult (int result);
    TraceSaveRequest readRequest() const;
    juce::String save();

    juce::Component& editor;
    Halden::juce_ext::AudioApplication& application;
    ProgramBankManagerStore& store;
    const TraceMode mode;
    const std::unique_ptr<juce::AlertWindow> window;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SaveTraceDialog)
    JUCE_DECLARE_NON_COPYABLE (SaveTraceDialog)
};
