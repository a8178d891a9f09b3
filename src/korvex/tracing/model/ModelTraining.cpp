/*
 * Trains a model on a tone and its recording, and returns the last document that the session
 * delivered together with the onsets found in both signals. trainModel loads and configures the
 * session; runTraining then runs it to its end, passing on the progress and watching for
 * cancellation.
 */
#include "korvex/tracing/model/ModelTraining.h"

#include "ml_lib/training/TrainingSession.h"

namespace
{
constexpr std::chrono::milliseconds pollInterval { 20 };

static_assert (modelTrainingRate == TraceSettings::trainingRate);
} // namespace

Halden::Json makeCaptureTrainingRequest()
{
    return { { "predefined_config", "EWA_STANDARD_NO_GAIN_RED" },
             { "samplerate", modelTrainingRate },
             { "predefined_stopping_criteria", "ESC_SCENARIO_ALWAYS_70" } };
}

TrainedModel trainModel (const CaptureAudio& tone, const CaptureAudio& recording, const Halden::Json& request,
                         bool useGpu, std::atomic<double>& progress, const Cancellation& cancellation)
{
    TrainingSession session;

    const auto settings = session.loadData (tone, recording);

    if (! settings.ok)
        throw TracingError (settings.message);

    cancellation.check();
    session.configure (request, useGpu);
    return { runTraining (session, progress, cancellation), settings.ref_onset, settings.proc_onset };
}

Halden::Json runTraining (TrainingSession& session, std::atomic<double>& progress, const Cancellation& cancellation)
{
    Halden::Json lastDelivered;

    // Set before run() so that no document is missed.
    session.setResultObserver (
        [&] (const Halden::Json& document)
        {
            lastDelivered = document;
            progress = session.getProgress();
        });

    session.run();

    while (session.isBusy())
    {
        // The loop goes on after stop() until the session is no longer busy.
        if (cancellation.isRequested())
            session.stop();

        std::this_thread::sleep_for (pollInterval);
    }

    // The observer refers to locals of this function, so it must be gone before they are.
    session.setResultObserver ({});
    // Comes before the status is judged, so that a stopped run counts as cancelled and not as
    // failed.
    cancellation.check();

    // After a numerical error the model of the epoch before stands. Any other error, such as a lost GPU, would pass
    // a half-trained model off as the finished one.
    const auto status = session.getStatus();

    if (session.isFinished() || (status == TrainingSession::numericalErrorStatus && ! lastDelivered.is_null()))
        return lastDelivered;

    throw TracingError (status.empty() ? TracingErrors::numericalError : status);
}
