#pragma once

#include "halden/juce_ext/application/AudioApplication.h"
#include "korvex/tracing/analysis/TracingDataset.h"
#include "korvex/tracing/matching/MatchingEq.h"
#include "korvex/tracing/model/ModelTraining.h"
#include "korvex/tracing/preset/TracedProgram.h"

class KorvexProfilesManager;

/** The steps of a trace, as the tracing screen lists them. */
enum class TraceStage
{
    aligning,
    staticFit,
    dynamicFit,
    shaping ///< the training, and the matching EQ
};

/** What a capture works with. The defaults are the product's; tests and benchmarks give smaller ones. */
struct TracingOptions
{
    std::function<CaptureAudio()> loadTone = loadReferenceTone;
    Halden::Json trainingRequest = makeCaptureTrainingRequest();

    /** Without one, every fit draws its own. */
    std::optional<std::uint32_t> seed;
};

/** Captures a device from a recording of the test signal, on a thread of its own, and loads what it finds as the
    processor's program. It works on copies and never touches the audio engine.

    For the message thread, except where stated. It outlives the editor, so a trace goes on while that is closed.
*/
class TracingManager
{
public:
    TracingManager (Halden::juce_ext::AudioApplication& owner, const KorvexProfilesManager& profilesManager);
    ~TracingManager();

    /** Analyses a recording for the setup screen, on the caller's worker thread, and sets dataset and
        importedFileIsStereo: read those only after it has returned. Gives an error text, empty for success.
    */
    juce::String checkImportedAudio (const juce::String& file, std::atomic<double>& checkProgress,
                                     const Cancellation& cancellation = {});

    /** Cancels a running trace, loads the default program, and traces importedFilePath in traceMode. */
    void startTrace (bool stereo, bool useGpu);

    /** Returns when the job has ended. A cancelled job publishes nothing. */
    void cancelTrace();

    bool isTracing() const;

    /** What the last job has found; valid while none is running. */
    const TraceOutcome& getOutcome() const { return outcome; }

    // A job takes copies of these when it starts.
    TraceMode traceMode = TraceMode::signalChain;
    juce::String importedFilePath;
    TracingOptions options;

    std::unique_ptr<TracingDataset> dataset;
    bool importedFileIsStereo = false;

    /** How the last job ended: an error text, or an empty one for success. Nothing until then, or if it was cancelled.
     */
    std::optional<juce::String> result;

    // Written by the job.
    std::atomic<TraceStage> stage { TraceStage::aligning };
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> tracesModel { false };

private:
    class MyMatchJob;

    struct Request
    {
        juce::String file;
        bool stereo, useGpu;
        TracingOptions options;
    };

    // On the job's thread. They throw a TracingError to end the trace.
    void performTraceFromImportedAudio (const Request& request);
    void performModelTrace (const Request& request, CaptureAudio recording, const TracingDataset& analysis);
    MatchingEq computeMatchingEq (const CaptureAudio& recording, CaptureAudio reference, const TracingDataset& analysis,
                                  const Halden::Json* model);

    /** On the job's thread, under the message manager's lock. */
    void createModelPreset (const juce::String& resultText);

    StaticCurveDataProps getCaptureSettings (const CaptureAudio& recording) const;
    void beginStage (TraceStage nextStage);

    Halden::juce_ext::AudioApplication& processor;
    const KorvexProfilesManager& profiles;

    TraceOutcome outcome;
    std::atomic<bool> cancelRequested { false };
    const Cancellation jobCancellation { [this] { return cancelRequested.load(); } };
    std::unique_ptr<MyMatchJob> job;

    JUCE_DECLARE_NON_COPYABLE (TracingManager)
};
