/*
 * Runs the setup page, from revealing the test file to starting a trace. An import goes from
 * chooseRecording to checkRecording, whose task reports through a callback, then to reportCheck
 * and, once the user accepts the level advice, to setImportedFile, which enables the trace
 * buttons. A trace goes from requestTrace, which asks first if the current program is modified, to
 * startTrace. The mode, the dataset and the stereo flag are read from the view's manager, and
 * afterVisibilityChanged fits the page to the mode.
 */
#include "ui/capture/screens/TracerComponentSetupScreen.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ProductFolders.h"
#include "platform/Opener.h"
#include "ui/capture/dialogs/AudioLevelsDialog.h"
#include "ui/look/Fonts.h"

namespace
{
// Distance between the centres of neighbouring buttons, in design pixels.
constexpr int buttonSpacing = 106;
constexpr int fileLabelWidth = 300, fileLabelCentreY = 360;
constexpr float fileFontProportion = 0.7380952f;

// The sizes are applied once, in setUpProcessorChoice; layoutComponents passes on just the
// top-left corners.
const juce::Rectangle<int> processorChoiceBounds { 675, 200, 131, 32 }, infoButtonBounds { 817, 204, 23, 23 };
const juce::Colour infoHoverColour { 0xffbdbdbd };
constexpr auto infoIcon = "IconInfo.svg";
// A ComboBox uses id 0 for "nothing selected", so the item ids start at 1.
constexpr int cpuItemId = 1, gpuItemId = 2;

constexpr float infoWidthProportion = 0.52f, infoHeightProportion = 0.23f, infoFontProportion = 0.15048544f;

constexpr int leftColumnX = 82, rightColumnX = 675, columnWidth = 410, descriptionWidth = 360;
constexpr int titleBaseline = 113, bodyBaseline = 144;

constexpr auto instructions = "1) Locate the Tracer audio file by clicking the\n"
                              "Locate button below. Then import this file into your DAW.\n"
                              "2) Run the Tracer audio file from your DAW\n"
                              "out through your desired signal chain.\n"
                              "3) Import the processed Tracer audio file\n"
                              "by clicking the Import button.\n"
                              "4) Click the Trace button to begin the Tracing process.";

constexpr auto processorInfo =
    "In most cases, utilizing your computer's GPU will typically lead to faster Training times.\n"
    "However, if your computer has a low-spec GPU, then using your computer's CPU may be faster.\n\n"
    "Please be aware: this choice does not impact the Trace quality.";

struct ModeTexts
{
    TraceMode mode;
    const char* title;
    const char* description;
};

// Looked up by mode, so the order is free. paintTexts uses the entry it finds without testing for
// the end of the table, so a new mode that can reach this page needs an entry here too.
constexpr ModeTexts modeTexts[] {
    { TraceMode::signalChain, "Complete Signal Chain Mode",
      "Perfect for capturing preamps, EQs, and compressors as a single cohesive unit, just like a console channel "
      "strip. Pairing with an Individual Model trace allows for full control over the harmonic distortion "
      "characteristics from any hardware or software unit." },
    { TraceMode::compressor, "Compressor Mode",
      "Perfect for capturing a Compressor separately which allows the flexibility to load that compressor model into "
      "an existing preset, or pair it with an Individual Model trace for precise harmonic distortion characteristics "
      "from any hardware or software unit. For optimal tracing results, refer to the manual." },
    { TraceMode::individualModel, "Individual Model Mode",
      "Perfect for training the harmonic distortion characteristics of any hardware or software unit to use "
      "separately or load into an existing preset." }
};

// The first test keeps a relative path away from juce::File, which expects an absolute one and
// asserts in debug builds.
bool isExistingFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}
} // namespace

TracerComponentSetupScreen::TracerComponentSetupScreen (TracerComponent& owner)
    : TracerScreen (owner, "TracerComponentSetupScreen", 1)
{
    setUpProcessorChoice();

    for (auto* button : { &backButton, &locateButton, &importButton, &monoButton, &stereoButton })
    {
        TracerStyle::styleButton (*button);
        addAndMakeVisible (button);
    }

    backButton.onClick = [this] { view.showWelcomeScreen(); };
    locateButton.onClick = [] { platform::revealFile (Halden::juce_ext::toPath (getTracerToneV2File())); };
    importButton.onClick = [this] { chooseRecording(); };
    monoButton.onClick = [this] { requestTrace (Channels::mono); };
    stereoButton.onClick = [this] { requestTrace (Channels::stereo); };
    // Nothing can be traced before setImportedFile has run; it enables these two again.
    monoButton.setEnabled (false);
    stereoButton.setEnabled (false);

    TracerStyle::styleLabel (fileLabel, fileLabelWidth, juce::Justification::centred, fileFontProportion);
    addAndMakeVisible (fileLabel);

    // The recording of the last trace is still at hand when the editor is opened again.
    importedFile = view.manager.importedFilePath;

    // The path alone is not enough, as a trace also needs the dataset that the import made. If
    // either is gone, importedFile still holds the old path, which then just tells chooseRecording
    // where to open.
    if (isExistingFile (importedFile) && view.manager.dataset != nullptr)
        setImportedFile (importedFile);

    setPageSize();
}

void TracerComponentSetupScreen::setUpProcessorChoice()
{
    processorChoice.addItem ("CPU", cpuItemId);
    processorChoice.addItem ("GPU", gpuItemId);
    // No notification is needed, because startTrace reads the selection at the moment it starts.
    processorChoice.setSelectedId (gpuItemId, juce::dontSendNotification);
    processorChoice.setBounds (processorChoiceBounds);
    // Added hidden, like the info button below; afterVisibilityChanged shows both in the
    // individual model mode.
    addChildComponent (processorChoice);

    // setImages needs a normal image, so a missing icon leaves the button without pictures.
    if (const auto* icon = TracerStyle::getIcon (infoIcon, TracerStyle::textColour))
        infoButton.setImages (icon, TracerStyle::getIcon (infoIcon, infoHoverColour));

    infoButton.setBounds (infoButtonBounds);
    infoButton.onClick = [this] { showProcessorInfo(); };
    addChildComponent (infoButton);
}

void TracerComponentSetupScreen::layoutComponents()
{
    auto& helper = getResizeHelper();

    // The visible buttons are centred as a row.
    const int numVisibleButtons = stereoButton.isVisible() ? 5 : 4;
    // The first centre lies half the row's span left of the page's centre: 4 * 106 / 2 = 212 with
    // five buttons, 3 * 106 / 2 = 159 with four.
    int x = TracerStyle::centreX - (numVisibleButtons - 1) * buttonSpacing / 2;

    // The stereo button comes last, so while it is hidden its place beyond the row shifts no other
    // button.
    for (auto* button : { &backButton, &locateButton, &importButton, &monoButton, &stereoButton })
    {
        helper.setScaledBounds (*button, x, TracerStyle::buttonRowY);
        x += buttonSpacing;
    }

    helper.setScaledBounds (fileLabel, TracerStyle::centreX, fileLabelCentreY);
    helper.setScaledBoundsXY (processorChoice, processorChoiceBounds.getX(), processorChoiceBounds.getY());
    helper.setScaledBoundsXY (infoButton, infoButtonBounds.getX(), infoButtonBounds.getY());
}

// Fits the controls to the trace mode, which can differ from one showing to the next. An
// individual model has a single start button and a choice of processor; the other modes have a
// mono and a stereo button.
void TracerComponentSetupScreen::afterVisibilityChanged()
{
    const bool trainsModel = view.manager.traceMode == TraceMode::individualModel;

    // reportCheck turns this button off once a recording is accepted.
    locateButton.setEnabled (true);
    monoButton.setButtonText (trainsModel ? "Start Tracing" : "Trace Mono");
    stereoButton.setVisible (! trainsModel);
    processorChoice.setVisible (trainsModel);
    infoButton.setVisible (trainsModel);
    // Showing or hiding the stereo button changes the length of the row, which must then be
    // centred anew.
    layoutComponents();
}

void TracerComponentSetupScreen::paintTexts (juce::Graphics& g)
{
    using TracerStyle::bodyFontHeight, TracerStyle::titleFontHeight;
    const auto* texts = std::ranges::find (modeTexts, view.manager.traceMode, &ModeTexts::mode);

    drawTextBlock (g, { getInterBoldTypeface, titleFontHeight, leftColumnX, titleBaseline, columnWidth }, "Setup");
    drawTextBlock (g, { getInterBoldTypeface, titleFontHeight, rightColumnX, titleBaseline, columnWidth },
                   texts->title);
    drawTextBlock (g, { getInterRegularTypeface, bodyFontHeight, leftColumnX, bodyBaseline, columnWidth },
                   instructions);
    drawTextBlock (g, { getInterRegularTypeface, bodyFontHeight, rightColumnX, bodyBaseline, descriptionWidth },
                   texts->description);
}

void TracerComponentSetupScreen::showProcessorInfo()
{
    auto label = std::make_unique<AutoResizableLabel> (juce::String(), processorInfo);
    // The width is 0 here because the next line sets the whole size, as shares of the page's
    // current size.
    TracerStyle::styleLabel (*label, 0, juce::Justification::centred, infoFontProportion);
    label->setSize (proportionOfWidth (infoWidthProportion), proportionOfHeight (infoHeightProportion));
    // The call-out box takes ownership of the label and deletes itself when dismissed. The
    // button's bounds fit as they are, since the parent given is this page.
    juce::CallOutBox::launchAsynchronously (std::move (label), infoButton.getBounds(), this);
}

void TracerComponentSetupScreen::chooseRecording()
{
    // The dialog opens at the last recording. A newly chosen file replaces importedFile only after
    // it has passed the check and the user has agreed to the level advice.
    fileDialog.chooseFileToOpen ({ "Choose Wav", juce::File (importedFile), "*.wav" },
                                 [this] (const juce::File& file) { checkRecording (file.getFullPathName()); });
}

void TracerComponentSetupScreen::checkRecording (const juce::String& file)
{
    const auto onFinished = [this, file] (const juce::String& errorText)
    {
        importTask.reset();
        reportCheck (file, errorText);
    };

    importTask = std::make_unique<ImportAudioTask> (view.editor, view.manager, file, onFinished);
    importTask->launchThread();
}

void TracerComponentSetupScreen::reportCheck (const juce::String& file, const juce::String& errorText)
{
    const auto* dataset = view.manager.dataset.get();

    // A missing dataset counts as a failure even without an error text, since the advice below is
    // worked out from it.
    if (errorText.isNotEmpty() || dataset == nullptr)
    {
        AlertManager::showMessage (juce::MessageBoxIconType::NoIcon, "File Import Failed", errorText, "OK",
                                   &view.editor);
        return;
    }

    // The answer may come after the page is gone, in which case the SafePointer is null. An answer
    // of 0 leaves importedFile and the trace buttons as they were.
    const auto onAnswer = [screen = SafePointer (this), file] (int proceeds)
    {
        if (screen == nullptr || proceeds == 0)
            return;

        screen->setImportedFile (file);
        screen->locateButton.setEnabled (false);
    };

    const auto advice = judgeRecordingLevels (dataset->headroomDb, dataset->clipping, dataset->getFirstStepGainDb());
    showAudioLevelsDialog (advice, view.editor, onAnswer);
}

// Serves a fresh import as well as the constructor, which brings back an earlier recording. A mono
// file leaves the stereo button disabled.
void TracerComponentSetupScreen::setImportedFile (const juce::String& file)
{
    importedFile = file;
    fileLabel.setText (file, juce::sendNotification);
    monoButton.setEnabled (true);
    stereoButton.setEnabled (view.manager.importedFileIsStereo);
}

// An unmodified program has nothing to lose, so its trace starts without a question.
void TracerComponentSetupScreen::requestTrace (Channels channels)
{
    if (! view.plugin.currentProgram.isModified())
    {
        startTrace (channels);
        return;
    }

    // The channels are copied into the closure, as the answer can come after this call has
    // returned. A deleted page or an answer of 0 starts nothing.
    const auto onAnswer = [screen = SafePointer (this), channels] (int confirmed)
    {
        if (screen != nullptr && confirmed != 0)
            screen->startTrace (channels);
    };

    AlertManager::showOkCancel (juce::MessageBoxIconType::NoIcon, "Warning",
                                "Your current settings will be lost. Do you wish to continue?", "Yes", "No",
                                &view.editor, onAnswer);
}

void TracerComponentSetupScreen::startTrace (Channels channels)
{
    // The processor choice is passed on in every mode, even where it is hidden; it is then the GPU
    // unless the user changed it earlier on this page.
    view.startTracing (importedFile, channels == Channels::stereo, processorChoice.getSelectedId() == gpuItemId);
}
