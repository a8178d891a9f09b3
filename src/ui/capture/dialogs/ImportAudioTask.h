#pragma once

#include "korvex/tracing/TracingManager.h"
#include "ui/widgets/dialogs/MyThreadWithProgressWindow.h"

/** Has the tracing manager check a recording, behind a progress window. Destroying it cancels the check. */
class ImportAudioTask final : public MyThreadWithProgressWindow
{
public:
    /** Runs on the message thread, with an empty text for success. It may delete the task. */
    using Completion = std::function<void (const juce::String& errorText)>;

    ImportAudioTask (juce::Component& editor, TracingManager& tracingManager, juce::String chosenFile,
                     Completion completion)
        : MyThreadWithProgressWindow ("Analyzing audio", &editor),
          manager (tracingManager),
          file (std::move (chosenFile)),
          onFinished (std::move (completion))
    {
    }

    ~ImportAudioTask() override { cancelAndWait(); }

private:
    void run() override
    {
        errorText = manager.checkImportedAudio (file, progress, Cancellation ([this] { return threadShouldExit(); }));
    }

    void onJobFinished() override
    {
        const auto completion = std::move (onFinished);
        const auto text = errorText;
        completion (text);
    }

    TracingManager& manager;
    const juce::String file;
    Completion onFinished;
    juce::String errorText;
};
