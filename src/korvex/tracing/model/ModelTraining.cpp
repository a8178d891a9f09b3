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

Halden::Json trainModel (const CaptureAudio& tone, const CaptureAudio& recording, const Halden::Json& request,
                         bool useGpu, std::atomic<double>& progress, const Cancellation& cancellation)
{
    // The session's thread writes this, so it must outlive the session.
    Halden::Json lastDelivered;
    TrainingSession session;

    if (const auto settings = session.loadData (tone, recording); ! settings.ok)
        throw TracingError (settings.message);

    cancellation.check();
    session.configure (request, useGpu);

    session.setResultObserver (
        [&] (const Halden::Json& document)
        {
            lastDelivered = document;
            progress = session.getProgress();
        });

    session.run();

    while (session.isBusy())
    {
        if (cancellation.isRequested())
            session.stop();

        std::this_thread::sleep_for (pollInterval);
    }

    cancellation.check();

    // After a numerical error the model of the epoch before stands, if there is one.
    if (lastDelivered.is_null())
        throw TracingError (session.getStatus().empty() ? TracingErrors::numericalError : session.getStatus());

    return lastDelivered;
}
