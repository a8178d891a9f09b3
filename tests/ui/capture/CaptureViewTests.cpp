/*
 * Drives the tracer view as a user would, from the exported test signal through import, tracing
 * and saving, and checks what ends up in the program, the banks and the session. The fixture joins
 * a processor and a trace manager to a window, and the tests act through button texts, alerts and
 * screen names. View and trace have separate lifetimes: openView replaces the view while the
 * manager keeps the trace and its result. A new view picks its first screen from that state, so
 * tests set the state before they build the view.
 */
#include "halden/juce_ext/Conversions.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/ProductFolders.h"
#include "platform/Opener.h"
#include "support/CaptureBench.h"
#include "support/views/ViewTest.h"
#include "ui/capture/TracerComponent.h"
#include "ui/capture/TracerStyle.h"

using namespace support;

namespace
{
constexpr int lowRate = 16000;
// Buttons are looked up by their text, so the run of spaces has to match the button exactly.
constexpr auto chainButton = "   Complete         Signal Chain";

// The bases are built before the members, so the processor exists by the time the window takes it.
struct CaptureView : ViewTest, ScratchHome, CaptureBench
{
    CaptureView()
    {
        useShortTone (6);
        openView();
    }

    // A test may install an opener that captures its own local variables by reference. Clearing it
    // here keeps a later call from writing to a variable that is gone.
    ~CaptureView() override { platform::setOpener ({}); }

    /** As the editor does, which also ticks it. */
    void openView()
    {
        // The new view is built before the assignment destroys the old one, so for a moment two
        // views share the processor and the window.
        view = std::make_unique<TracerComponent> (window, processor, "TracerComponent");
        processor.setSessionMetadataChecked ("ShowTracerView", true);
        window.show (*view);
        view->startTimer (5);
    }

    juce::String getScreen()
    {
        // The screen is read from the name of the child editor: what follows "TracerComponent",
        // less the last six characters. A name made of "TracerComponent", "Welcome" and six more
        // characters gives "Welcome".
        const auto& screen = getChild<Halden::juce_ext::AudioApplicationEditor> (*view);
        return screen.getName().fromFirstOccurrenceOf ("TracerComponent", false, false).dropLastCharacters (6);
    }

    bool isEnabled (const juce::String& button) { return getByText<juce::Button> (*view, button).isEnabled(); }

    // The device is called with one sample at a time and returns the output sample, as the lambdas
    // that scale by a tenth or by two do. The last argument to recordThrough is 197 seconds' worth
    // of samples, 197 * 16000 = 3152000.
    template <typename Device>
    juce::String record (Device device, const std::string& name)
    {
        return writeRecording ({ recordThrough (device, makeTestSignal (lowRate), 300, 197 * lowRate) }, lowRate, name);
    }

    juce::AlertWindow* import (const juce::String& file)
    {
        // The file has to be set before the click, because the chooser that the button opens is
        // answered with it.
        fileToChoose = file;
        clickButton (*view, "Import");
        return waitForAlert();
    }

    /** Makes the current program a trace that waits to be saved, as a reloaded session can. */
    void refine (TraceMode mode)
    {
        const TraceOutcome outcome { mode, { { -30, 4, 6, 0 }, { 5, 800, 20, 200, 0, 1 } }, {}, {} };
        processor.loadProgram (makeTracedProgram (processor.currentProgram, outcome));
        // This has to come before openView: a view built while the flag is set opens on the Save
        // screen, and one that is already open is replaced.
        processor.setSessionMetadataChecked ("TracerInRefineMode", true);
        openView();
    }

    juce::AlertWindow& openSaveDialog()
    {
        clickButton (*view, "Save");
        return getAlert ("Save your Trace");
    }

    // Closing hides the view but does not destroy it, so its screen can still be read and must be
    // back at the start. Both session flags have to be cleared, or the next view would open again
    // or wait for a save that is over.
    void expectClosed()
    {
        EXPECT_FALSE (view->isVisible());
        EXPECT_EQ (getScreen(), "Welcome");
        EXPECT_EQ (processor.getSessionMetadata ("ShowTracerView"), false);
        EXPECT_EQ (processor.getSessionMetadata ("TracerInRefineMode"), false);
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    }

    // The view holds on to the window, so the window is declared first and is destroyed last.
    ViewWindow window { processor, 1154, 700 };
    std::unique_ptr<TracerComponent> view;
};
} // namespace

TEST_F (CaptureView, LeadsFromTheExportedSignalToASavedTraceThatReloads)
{
    renderToPng (*view, "capture-welcome");
    clickButton (*view, "Compressor");
    EXPECT_FALSE (isEnabled ("Trace Mono"));

    // Declared before the opener that writes to it. The opener reports success for any target that
    // is not empty.
    std::string revealed;
    platform::setOpener ([&] (const std::string& target) { return ! (revealed = target).empty(); });
    // The export runs while messages are pumped, and both Locate and the reading below need the
    // finished file.
    ASSERT_TRUE (pumpUntil ([] { return getTracerToneV2File().existsAsFile(); }, 120000));
    clickButton (*view, "Locate");
    EXPECT_TRUE (revealed.starts_with (getTracerToneV2File().getParentDirectory().getFullPathName().toStdString()));

    // The path is UTF-8, which a path made of a narrow string does not assume on Windows.
    const auto exported = platform::readAudioFile<float> (Halden::juce_ext::toPath (getTracerToneV2File()));
    ASSERT_TRUE (exported);
    // The exported signal is brought down to lowRate and only its first channel is played through
    // the compressor. The recording therefore has one channel, and Trace Stereo stays disabled
    // after the import.
    auto played = resampleAudioFile (*exported, lowRate).samples.front();
    const auto file = writeRecording (
        { recordThrough (PeakHoldingCompressor ({ -20, 3, -4, 1, 80 }, lowRate), played, 300) }, lowRate);

    ASSERT_NE (import (file), nullptr);
    renderToPng (window, "capture-levels-good");
    EXPECT_TRUE (answerAlert ("Proceed").startsWith ("Audio Levels: Tracing levels are good!"));
    EXPECT_EQ (fileRequests.back().title, "Choose Wav");
    EXPECT_TRUE (getShownTexts (*view).contains (file));
    EXPECT_FALSE (isEnabled ("Trace Stereo"));
    EXPECT_FALSE (isEnabled ("Locate"));
    renderToPng (*view, "capture-setup-compressor");

    // Moves the threshold well away from the result expected below, 0.5 within 0.02, so that only
    // the trace can have put it there.
    processor.getParameters()[ParameterIndex::compressorThreshold]->setValueNotifyingHost (0.123f);
    clickButton (*view, "Trace Mono");
    EXPECT_EQ (answerAlert ("Yes"), "Warning: Your current settings will be lost. Do you wish to continue?");
    EXPECT_EQ (getScreen(), "Tracing");
    EXPECT_TRUE (view->isCurrentlyModal());

    // The trace outlives its view.
    openView();
    // getScreen follows the view pointer, so this waits on the second view, which has to pick up
    // the trace that the first one started.
    ASSERT_TRUE (pumpUntil ([&] { return getScreen() == "Save"; }, 300000));
    EXPECT_FALSE (view->isCurrentlyModal());
    renderToPng (*view, "capture-save");

    auto& dialog = openSaveDialog();
    // Typed into the dialog and not into a named field: the text has to land in the folder name,
    // as the bank "Rack" shows later.
    typeText (dialog, "Rack");
    dialog.getTextEditor ("PresetName")->setText ("Leveller");
    dialog.getTextEditor ("TraceCompressor")->setText ("Three to one");
    renderToPng (window, "capture-save-compressor");
    answerAlert ("Save");
    expectClosed();

    const auto& program = processor.currentProgram;
    EXPECT_EQ (program.getMetadataValue ("CompressorModel"), "Ref|Rack|Leveller");
    EXPECT_EQ (program.getMetadataValue ("TracerPresetType"), "UserPreset");
    EXPECT_NEAR (program.getParameterValue (ParameterIndex::compressorThreshold), 0.5, 0.02);
    EXPECT_EQ (program.getParameterValue (ParameterIndex::compressorTraceModelRatio),
               program.getParameterValue (ParameterIndex::compressorTracerRatio));

    // A new store has to load the banks again, so finding the program here proves that it was
    // saved and is not just held by the processor's own store.
    ProgramBankManagerStore reread;
    const auto* saved = reread.getCompressorTracesManager().findProgram ("Rack", "Leveller");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getMetadataValue ("TraceCompressor"), "Three to one");

    // Saving one trace makes its folder known to each kind of bank, not just to the compressor
    // traces.
    for (auto* bankManager : reread.getAllManagers())
        EXPECT_TRUE (bankManager->getBankNames().contains ("Rack"));

    juce::MemoryBlock state;
    processor.getStateInformation (state);
    // A second processor gets nothing but the saved state, so the sound below depends on what that
    // state carries.
    CaptureBench reloaded;
    reloaded.processor.setStateInformation (state.getData(), (int) state.getSize());

    const auto output = reloaded.play (makeSine<float> (1000, playbackRate, playbackRate, fromDecibels (-8)));
    // The sine peaks at -8 dB, 12 dB over the threshold of -20. A ratio of 3 leaves 4 dB of that,
    // and the gain of -4 dB brings the peak to -20. Only the last 4800 samples are measured, when
    // the compressor has settled.
    EXPECT_NEAR (toDecibels (getPeak (std::span (output).last (4800))), -20 + 12 / 3 - 4, 1);
}

TEST_F (CaptureView, TheWelcomeButtonsKeepTheProportionsAsTheyWereStored)
{
    // Single-precision values widened, where the two others are exact.
    const std::tuple<const char*, double> faces[] = { { chainButton, 0.5 },
                                                      { "Compressor", (double) 0.34f },
                                                      { "Individual Model", (double) 0.34f } };

    for (const auto& [text, topProportion] : faces)
    {
        const auto& properties = getByText<juce::Button> (*view, text).getProperties();
        // The comparison is exact, so the type of the literal matters: 0.34f widened to double is
        // about 0.3400000036 and does not equal 0.34.
        EXPECT_EQ ((double) properties["TextButtonUseTopProportionOnly"], topProportion) << text;
        EXPECT_EQ ((double) properties["TextButtonBorderRadiusHeightProportion"], (double) 0.11f) << text;
        EXPECT_EQ ((double) properties["TextButtonBorderThicknessHeightProportion"], 0.0187) << text;
        EXPECT_EQ ((double) properties["TextButtonFontProportion"], (double) 0.287f) << text;
        EXPECT_TRUE ((bool) properties["TextButtonSpecialFont"]) << text;
    }

    for (const double scale : { 0.5, 0.75, 1.0 })
    {
        view->setSize ((int) (TracerStyle::pageWidth * scale), (int) (TracerStyle::pageHeight * scale));
        renderToPng (*view, "capture-welcome-" + juce::String (juce::roundToInt (scale * 100)));
    }
}

TEST_F (CaptureView, ImportsOnlyWhatTheUserAccepts)
{
    clickButton (*view, chainButton);
    renderToPng (*view, "capture-setup-chain");

    import (writeRecording ({ std::vector<float> (100) }, lowRate));
    // A hundred samples at 16000 Hz last 6.25 ms, and the file is turned down before any level is
    // judged.
    EXPECT_EQ (answerAlert ("OK"), "File Import Failed: Imported audio file is too short");

    const auto quiet = record ([] (double sample) { return sample / 10; }, "Quiet.wav");
    import (quiet);
    renderToPng (window, "capture-levels-quiet");
    // A level warning leaves the choice to the user. Back drops the recording, so tracing stays
    // disabled, while Proceed further down accepts one that is too loud and enables it.
    EXPECT_TRUE (answerAlert ("Back").contains ("INCREASE the gain in your \nsignal chain by 8.0dB"));
    EXPECT_FALSE (isEnabled ("Trace Mono"));

    import (record ([] (double sample) { return sample * 2;
}, "Loud.wav"));
renderToPng (window, "capture-levels-clipping");
EXPECT_TRUE (answerAlert ("Proceed").contains ("REDUCE the gain in your \nsignal chain by 10.5dB"));
EXPECT_TRUE (isEnabled ("Trace Mono"));

// The editor is closed in the middle of a check.
fileToChoose = quiet;
// Clicked directly and not through import, because this needs the alert shown while the analysis
// is still running, not the verdict after it.
clickButton (*view, "Import");
ASSERT_NE (waitForAlert ("Analyzing audio"), nullptr);
renderToPng (window, "capture-analysing");
view.reset();
// Gives whatever the check had already posted a chance to arrive. With the view gone, it must
// neither touch the view nor bring up an alert.
pumpPendingMessages();
EXPECT_EQ (findAlert(), nullptr);
}

TEST_F (CaptureView, OffersAProcessorOnlyForAModel)
{
    clickButton (*view, "Individual Model");
    EXPECT_EQ (manager.traceMode, TraceMode::individualModel);
    EXPECT_EQ (getChild<juce::ComboBox> (*view).getText(), "GPU");
    EXPECT_EQ (findByText (*view, "Trace Stereo"), nullptr);
    // The expected centres are those of the full-size page, so they are read before the view is
    // made smaller.
    EXPECT_EQ (getByText (*view, "Back").getBounds().getCentreX(), 420);
    EXPECT_EQ (getByText (*view, "Start Tracing").getBounds().getCentreX(), 738);

    renderToPng (*view, "capture-setup-model");
    view->setSize (866, 329);
    clickButton (*view, "Info");
    auto* box = findChild<juce::CallOutBox> (*view);
    ASSERT_NE (box, nullptr);
    renderToPng (*view, "capture-setup-info");
    // Leaving the modal state does not remove the box at once; the messages have to be pumped
    // before the buttons beneath are clicked again.
    box->exitModalState (0);
    pumpPendingMessages();

    clickButton (*view, "Back");
    clickButton (*view, "Compressor");
    EXPECT_EQ (findChild<juce::ComboBox> (*view), nullptr);
    // The view is still at the reduced size, so the full-size centre is scaled: at a scale of
    // about 0.75, 791 becomes about 593.
    EXPECT_EQ (getByText (*view, "Trace Stereo").getBounds().getCentreX(), juce::roundToInt (791 * view->getScale()));
}

TEST_F (CaptureView, ShowsTheStepsReachedAndReportsAFailureOnce)
{
    manager.result = "It broke";
    // Built without openView, which would show the view and start its timer. The failure must stay
    // unreported until the view is shown, and the screens can be inspected until then.
    view = std::make_unique<TracerComponent> (window, processor, "TracerComponent");
    EXPECT_EQ (getScreen(), "Tracing");
    EXPECT_EQ (findAlert(), nullptr);

    auto& screen = getChild<Halden::juce_ext::AudioApplicationEditor> (*view);

    // A stage shows a label for itself and for each stage before it, and a button for each stage
    // passed: stage 2 has three labels and two buttons. The number of bars does not follow the
    // stage alone, as stage 3 has one bar, or two when a model is trained.
    for (const auto& [stage, trains, numBars] :
         { std::tuple { 0, false, 1u }, { 2, false, 2u }, { 3, false, 1u }, { 3, true, 2u } })
    {
        manager.stage = static_cast<TraceStage> (stage);
        manager.tracesModel = trains;
        screen.refreshView();

        EXPECT_EQ (std::ssize (findChildren<juce::Label> (screen)), stage + 1);
        EXPECT_EQ (std::ssize (findChildren<juce::DrawableButton> (screen)), stage);
        EXPECT_EQ (findChildren<juce::ProgressBar> (screen).size(), numBars);
        renderToPng (*view, "capture-tracing-" + juce::String (stage));
    }

    window.show (*view);
    EXPECT_EQ (answerAlert ("OK"), "Tracing Failed: It broke");
    // Reporting the failure also clears it, so a view opened later has nothing to report again.
    EXPECT_FALSE (manager.result);
    expectClosed();
}

TEST_F (CaptureView, TheTracingHeadingKeepsToItsBoxAtEveryScale)
{
    // A result that waits to be reported opens the view on the tracing screen.
    manager.result = "Done";
    view = std::make_unique<TracerComponent> (window, processor, "TracerComponent");
    // The view has chosen its screen by now. Clearing the result leaves the tracing screen up with
    // nothing to report.
    manager.result.reset();
    ASSERT_EQ (getScreen(), "Tracing");
    auto& screen = getChild<Halden::juce_ext::AudioApplicationEditor> (*view);

    // Past the standard size the heading no longer fits its box, and gives up its end to an ellipsis.
    for (const double scale : { 0.5, 0.75, 1.0, 1.5 })
    {
        view->setSize ((int) (TracerStyle::pageWidth * scale), (int) (TracerStyle::pageHeight * scale));
        const auto picture = render (screen);
        // The box keeps its size of 250 by 25 at every scale and only its centre moves. At scale 1
        // it spans 90.5 to 115.5 vertically, at 0.5 it spans 39 to 64.
        const auto box = juce::Rectangle (screen.getWidth() / 2.0 - 125, 103 * scale - 12.5, 250.0, 25.0);
        // Bright pixels count as text, and each is assigned by its centre, hence the added 0.5.
        // The scan covers the full width of the picture, so text that runs out to either side is
        // caught.
        int inside = 0, outside = 0;

        // The heading is the only text in the rows of its box.
        for (int y = (int) box.getY(); y < (int) box.getBottom(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt (x, y).getBrightness() > 0.8f)
                    ++(box.contains (x + 0.5, y + 0.5) ? inside : outside);

        // Without this, a heading that was not drawn at all would pass the check for pixels
        // outside.
        EXPECT_GT (inside, 50) << scale;
        EXPECT_EQ (outside, 0) << scale;
        renderToPng (*view, "capture-tracing-heading-" + juce::String (juce::roundToInt (scale * 100)));
    }
}

TEST_F (CaptureView, ClosingCancelsATraceAndAsksBeforeLosingOne)
{
    // Asks for far more training than the test waits for, so the trace is still running when it is
    // cancelled.
    trainSmallModelFor (1'000'000);
    view->selectMode (TraceMode::individualModel);
    view->startTracing (record (saturate, "Warm.wav"), false, false);
    clickButton (*view, "Exit Tracing");
    EXPECT_FALSE (manager.isTracing());
    // A cancelled trace leaves no result behind, so it is not reported as a failure.
    EXPECT_FALSE (manager.result);
    expectClosed();

    refine (TraceMode::compressor);
    // Counts how often requestExit goes on to what the caller wanted. Answering No must leave the
    // count at 0 and the trace waiting on the Save screen; Yes must run the callback exactly once.
    int continuations = 0;
    view->requestExit ([&] { ++continuations; });
    EXPECT_EQ (answerAlert ("No"), "Warning: Your current Trace will be lost. Do you wish to continue?");
    EXPECT_EQ (getScreen(), "Save");
    EXPECT_EQ (continuations, 0);

    view->requestExit ([&] { ++continuations; });
    answerAlert ("Yes");
    EXPECT_EQ (continuations, 1);
    EXPECT_EQ (processor.getProgramMetadata ("TracerPresetType"), "UserPreset");
    expectClosed();
}

TEST_F (CaptureView, TheSaveDialogComesBackAfterEachRefusal)
{
    auto& traces = processor.bankStore->getUserTracesManager();
    // The manager is left on another mode than the program's trace, so the fields for a signal
    // chain that the dialog shows below have to come from the program.
    manager.traceMode = TraceMode::compressor;
    refine (TraceMode::signalChain);
    // Provides both a folder to choose and a name that is already taken for the refusals below.
    ASSERT_EQ (traces.saveProgram (processor.currentProgram, "Desk", "Taken"), "");

    openSaveDialog();
    answerAlert ("Cancel");
    EXPECT_EQ (getScreen(), "Save");

    // As low as the editor can be made.
    window.setSize (window.getWidth(), 476);
    auto& dialog = openSaveDialog();
    EXPECT_TRUE (window.getLocalBounds().contains (dialog.getBoundsInParent()));
    // The dialog must fit the low window without its buttons sliding over the last field.
    EXPECT_GT (getByText (dialog, "Cancel").getY(), dialog.getTextEditor ("TraceNotes")->getBottom());

    // Each attempt answers two alerts, the dialog and then the error, and returns the text of the
    // error. The dialog that comes back is the same object with its fields kept, so "Channel 4"
    // from a refused attempt is still there in the final save.
    const auto trySaving = [&] (const juce::String& field, const juce::String& text)
    {
        dialog.getTextEditor (field)->setText (text);
        answerAlert ("Save");
        return answerAlert ("OK");
    };

    // None of these characters can stay in a folder name, so the entry counts as missing.
    EXPECT_EQ (trySaving ("BankName", "/?*"), "Error: Please enter folder name");

    // The synchronous notification runs the dialog's handler before the call returns, so the
    // folder field can be read on the next line. Choosing an existing folder fills that field and
    // locks it.
    dialog.getComboBoxComponent ("BankNameChoice")->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (dialog.getTextEditorContents ("BankName"), "Desk");
    EXPECT_FALSE (dialog.getTextEditor ("BankName")->isEnabled());
    EXPECT_EQ (trySaving ("TraceNotes", "Channel 4"), "Error: Please enter preset name");
    EXPECT_TRUE (trySaving ("PresetName", "Taken").startsWith ("Error: A preset named 'Taken'"));

    auto& category = *dialog.getComboBoxComponent ("TraceCategory");
    EXPECT_EQ (category.getText(), "Individual Models");
    // The text shown and the value stored differ: "Keyboards" is saved as "Keyboard/Synth".
    category.setText ("Keyboards");
    dialog.getTextEditor ("PresetName")->setText ("Strip");
    renderToPng (window, "capture-save-chain");
    answerAlert ("Save");
    expectClosed();

    EXPECT_TRUE (traces.containsProgram ("Desk", "Strip"));
    EXPECT_EQ (processor.currentProgram.getName(), "Strip");
    EXPECT_EQ (processor.getProgramMetadata ("TraceCategory"), "Keyboard/Synth");
    EXPECT_EQ (processor.getProgramMetadata ("TraceNotes"), "Channel 4");
}

TEST_F (CaptureView, ATraceOutlivesItsViewAndEndsWithThePlugin)
{
    trainSmallModelFor (1'000'000);
    view->selectMode (TraceMode::individualModel);
    view->startTracing (record (saturate, "Warm.wav"), false, false);
    // Destroys the view in the middle of the trace. The wait below can only succeed if the trace
    // moves on to a later stage without one.
    view.reset();

    ASSERT_TRUE (pumpUntil ([this] { return manager.stage == TraceStage::shaping; }, 120000));
    openView();
    // The test ends with the trace still running, so tearing down the fixture has to stop it
    // without hanging or crashing.
    EXPECT_TRUE (manager.isTracing());
    EXPECT_EQ (getScreen(), "Tracing");
}
