/*
 * Turns a recording into a program for the processor. startTrace prepares the shared state and
 * starts a job, which fits the static curve and then, depending on the mode, the dynamics, a
 * matching EQ or a neural model. The findings collect in outcome, which has no lock: the message
 * thread fills it before the job starts and may read it once the job has ended. Finally the job
 * takes the message manager's lock to load the program and set result. Cancelling sets a flag that
 * the work polls, and the resulting exception unwinds to getErrorText.
 */
#include "korvex/tracing/TracingManager.h"

#include "halden/juce_ext/Conversions.h"
#include "korvex/presets/packs/KorvexProfilesManager.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/SessionKeys.h"
#include "korvex/tracing/analysis/CrossCorrelation.h"
#include "korvex/tracing/compressor/CompressorFits.h"
#include "korvex/tracing/matching/ReferenceRendering.h"
#include "korvex/tracing/model/ModelDocument.h"

#include <iostream>
#include <random>

namespace
{
// At 48000 Hz this asks for 197 * 48000 = 9456000 samples per channel; one fewer is too short.
constexpr int shortestRecordingSeconds = 197;

// Long enough for the tracing screen to show the bar arriving at its end.
constexpr int progressPauseMs = 200;

constexpr int modulesOffForCompressor[] { ParameterIndex::preEqStatus, ParameterIndex::preampStatus,
                                          ParameterIndex::masterEqStatus };

CaptureAudio loadRecording (const juce::String& file)
{
    auto recording = platform::readAudioFile<float> (platform::toPath (file.toStdString()));

    if (! recording)
        throw TracingError (TracingErrors::unreadableFile);

    // Moving out of the optional avoids a copy of all the samples.
    return std::move (*recording);
}

/** Runs the work, and gives what ended it as a text for the user: empty when nothing did. */
template <typename Work>
juce::String getErrorText (Work&& work)
{
    // TracingError is itself a std::exception, so it must be caught first, or its text would get
    // the prefix for unexpected errors.
    try
    {
        work();
        return {};
    }
    catch (const TracingError& error)
    {
        return Halden::juce_ext::toJuceString (error.what());
    }
    catch (const std::exception& error)
    {
        return TracingErrors::unexpectedPrefix + Halden::juce_ext::toJuceString (error.what());
    }
}
} // namespace

/** The thread of one trace. Destroying it cancels the trace and waits. */
class TracingManager::MyMatchJob final : public juce::Thread
{
public:
    MyMatchJob (TracingManager& owner, Request toTrace)
        : Thread ("TracingThread"),
          manager (owner),
          request (std::move (toTrace))
    {
    }

    ~MyMatchJob() override
    {
        // The flag must be set before the wait, which has no time limit and ends when the work
        // next checks for cancellation. stopThread also signals the thread to exit, which makes a
        // pending MessageManagerLock give up. Without that, the message thread waiting here and
        // the job waiting for its lock would block each other.
        manager.cancelRequested = true;
        stopThread (-1);
    }

private:
    void run() override
    {
        const auto resultText = getErrorText ([this] { manager.performTraceFromImportedAudio (request); });

        // The error text of a cancelled trace is dropped here, so result stays without a value.
        if (manager.cancelRequested)
            return;

        if (const juce::MessageManagerLock lock (this); lock.lockWasGained() && ! threadShouldExit())
            manager.createModelPreset (resultText);
    }

    TracingManager& manager;
    const Request request;
};

TracingManager::TracingManager (Halden::juce_ext::AudioApplication& owner, const KorvexProfilesManager& profilesManager)
    : processor (owner),
      profiles (profilesManager)
{
}

TracingManager::~TracingManager()
{
    cancelTrace();
}

juce::String TracingManager::checkImportedAudio (const juce::String& file, std::atomic<double>& checkProgress,
                                                 const Cancellation& cancellation)
{
    return getErrorText (
        [&]
        {
            const auto recording = loadRecording (file);
            // Set before the length is tested, so it is also up to date for a recording that is
            // too short.
            importedFileIsStereo = recording.getNumChannels() > 1;

            if (recording.getNumSamplesPerChannel() / recording.sampleRate < shortestRecordingSeconds)
                throw TracingError (TracingErrors::tooShort);

            cancellation.check();
            // An unreadable or too short file leaves the former dataset in place. From here on the
            // new one has replaced it, even if preparing it fails, so callers must go by the
            // returned text.
            dataset = std::make_unique<TracingDataset> (getCaptureSettings (recording));

            if (! dataset->prepare (recording.samples.front(), cancellation, &checkProgress))
                throw TracingError (TracingErrors::missingData);
        });
}

void TracingManager::startTrace (bool stereo, bool useGpu)
{
    // The old job must have ended before anything below is reset, because it writes to outcome,
    // stage and progress.
    cancelTrace();
    result.reset();
    processor.loadDefaultProgram();

    // Has to follow the loading of the default program, which would set these parameters again.
    if (traceMode == TraceMode::compressor)
        for (const int index : modulesOffForCompressor)
            processor.getParameters()[index]->setValueNotifyingHost (0.0f);

    outcome = {};
    outcome.mode = traceMode;
    tracesModel = traceMode == TraceMode::individualModel;
    // Destroying the previous job has left this set. Unless it is cleared before the thread
    // starts, the new trace would end at its first check.
    cancelRequested = false;
    stage = TraceStage::aligning;
    progress = 0.0;

    job = std::make_unique<MyMatchJob> (*this, Request { importedFilePath, stereo, useGpu, options });
    job->startThread();
}

void TracingManager::cancelTrace()
{
    // Runs the job's destructor, which blocks until the thread has ended. Without a job this does
    // nothing.
    job.reset();
}

bool TracingManager::isTracing() const
{
    // A finished job stays in place until the next start or cancel, so the pointer alone doesn't
    // tell.
    return job != nullptr && job->isThreadRunning();
}

void TracingManager::performTraceFromImportedAudio (const Request& request)
{
    const juce::ScopedNoDenormals noDenormals;
    auto recording = loadRecording (request.file);

    // Must come before the resize, which would give a mono recording an empty second channel. In
    // the other direction, a stereo recording traced as mono keeps its first channel.
    if (request.stereo && recording.getNumChannels() < 2)
        throw TracingError (TracingErrors::monoFile);

    recording.samples.resize (request.stereo ? 2 : 1);
    jobCancellation.check();
    // The job prepares a dataset of its own and leaves the member to the setup screen.
    TracingDataset analysis (getCaptureSettings (recording));

    if (! analysis.prepare (recording.samples.front(), jobCancellation))
        throw TracingError (TracingErrors::missingData);

    beginStage (TraceStage::staticFit);
    // One value serves both the static and the dynamic fit, so a given seed fixes the start of
    // both.
    const auto seed = request.options.seed.value_or (std::random_device {}());
    const auto curve = fitCompressorTrace (analysis, seed, jobCancellation);
    outcome.fit = { curve, {} };

    beginStage (TraceStage::dynamicFit);

    if (outcome.mode == TraceMode::individualModel)
    {
        outcome.fit.threshold = outcome.fit.outputGain = 0;
        performModelTrace (request, std::move (recording), analysis);
        return;
    }

    outcome.fit = { curve, fitCompressorDynamics (analysis, curve, progress, seed, jobCancellation) };
    juce::Thread::sleep (progressPauseMs);
    progress = 1.0;
    juce::Thread::sleep (progressPauseMs);
    // Printed before the matching EQ, which sets the fitted output gain to zero. In compressor
    // mode the trace ends here and that gain is kept.
    printFitSummary (outcome.fit);

    if (outcome.mode == TraceMode::signalChain)
    {
        beginStage (TraceStage::shaping);
        outcome.matchingEqText = computeMatchingEq (recording, request.options.loadTone(), analysis, nullptr).toText();
    }
}

// Recording and tone are both brought to the training rate, while the analysis keeps its own;
// computeMatchingEq converts between the two.
void TracingManager::performModelTrace (const Request& request, CaptureAudio recording, const TracingDataset& analysis)
{
    beginStage (TraceStage::shaping);
    progress = 0.0;

    // Only the left channel's EQ becomes part of the model, so the right one's is not worked out.
    recording.samples.resize (1);
    recording = resampleAudioFile (std::move (recording), modelTrainingRate, jobCancellation);
    auto tone = resampleAudioFile (request.options.loadTone(), modelTrainingRate, jobCancellation);

    auto trained =
        trainModel (tone, recording, request.options.trainingRequest, request.useGpu, progress, jobCancellation);
    auto& model = trained.document;
    // The EQ is computed before it is added, so it is matched against the bare model. The delay
    // compensation comes last and gets the model with the EQ in it.
    addPostImpulseResponse (model, computeMatchingEq (recording, tone, analysis, &model).channels.front());
    addDelayCompensation (trained, tone, recording, jobCancellation);
    outcome.modelText = Halden::json::dump (model);
}

// Takes the reference by value because it is resampled and rendered in place. Besides returning
// the EQ it changes outcome: the gain must be zero before the rendering, or the EQ would be
// matched to a reference that already has it.
MatchingEq TracingManager::computeMatchingEq (const CaptureAudio& recording, CaptureAudio reference,
                                              const TracingDataset& analysis, const Halden::Json* model)
{
    // The EQ carries the device's gain.
    outcome.fit.outputGain = 0;

    reference.samples.resize (recording.samples.size());
    reference = resampleAudioFile (std::move (reference), recording.sampleRate, jobCancellation);

    if (model != nullptr)
        renderThroughModel (reference, *model, jobCancellation);
    else
        renderThroughPreampAndCompressor (reference, outcome.fit, jobCancellation);

    // Positive when the recording runs later than the reference. It is measured on the first
    // channels and used for the whole match.
    const int lag = computeLagFromCrossCorrelation (recording.samples[0], reference.samples[0], jobCancellation);
    // Converts the delay from samples at the analysis rate to samples at the recording's rate: 100
    // at 24000 Hz become 200 at 48000 Hz. The lag implied by it is only printed as a cross-check;
    // the matching uses the measured one.
    const auto analysedPartStart =
        std::llround (1.0 * analysis.delay * recording.sampleRate / analysis.props.sampleRate);
    const auto impliedLag =
        analysedPartStart - secondsAfterTone * recording.sampleRate - reference.getNumSamplesPerChannel();
    std::cout << "Timings: " << lag << ", " << impliedLag << " should be equal-ish! \n";

    return matchSpectra (recording, reference, lag, jobCancellation);
}

void TracingManager::createModelPreset (const juce::String& resultText)
{
    const auto loadTrace = [this]
    {
        processor.loadProgram (makeTracedProgram (processor.currentProgram, outcome));
        processor.setSessionMetadataChecked (SessionKeys::tracerInRefineMode, true);
    };

    // An error text skips the loading and leaves the processor's program alone. An exception while
    // loading becomes the result too, so success means that the program is in place.
    result = resultText.isEmpty() ? getErrorText (loadTrace) : resultText;
}

StaticCurveDataProps TracingManager::getCaptureSettings (const CaptureAudio& recording) const
{
    return StaticCurveDataProps::fromJson (profiles.getStaticCurveDataProps(),
                                           static_cast<float> (recording.sampleRate));
}

void TracingManager::beginStage (TraceStage nextStage)
{
    // Checked first, so a cancelled trace never shows the next stage.
    jobCancellation.check();
    stage = nextStage;
}
