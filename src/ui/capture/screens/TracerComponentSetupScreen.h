/*
 * Declares the page between choosing a mode and watching the trace, with its work cut into short
 * private steps that callbacks join, because the file dialog, the check and the questions each
 * answer later.
 */
#pragma once

#include "ui/capture/dialogs/ImportAudioTask.h"
#include "ui/capture/screens/TracerScreen.h"
#include "ui/widgets/dialogs/FileDialog.h"

/** Reveals the test signal, imports and checks the user's recording of it, and starts the trace. */
class TracerComponentSetupScreen final : public TracerScreen
{
public:
    explicit TracerComponentSetupScreen (TracerComponent& owner);

    void layoutComponents() override;
    void afterVisibilityChanged() override;

private:
    enum class Channels
    {
        mono,
        stereo
    };

    void paintTexts (juce::Graphics&) override;
    void setUpProcessorChoice();
    void showProcessorInfo();

    void chooseRecording();
    void checkRecording (const juce::String& file);
    void reportCheck (const juce::String& file, const juce::String& errorText);
    void setImportedFile (const juce::String& file);

    void requestTrace (Channels channels);
    void startTrace (Channels channels);

    /* The last accepted recording, or the path that the manager held at construction, whose file
       may no longer exist. */
    juce::String importedFile;

    FancyTextButton backButton { "Back" }, locateButton { "Locate" }, importButton { "Import" };
    FancyTextButton monoButton { "Trace Mono" }, stereoButton { "Trace Stereo" };
    AutoResizableLabel fileLabel;
    juce::ComboBox processorChoice;
    juce::DrawableButton infoButton { "Info", juce::DrawableButton::ImageFitted };

    FileDialog fileDialog;
    /* Holds the running import; the callback made in checkRecording resets it at the end. */
    std::unique_ptr<ImportAudioTask> importTask;
};
