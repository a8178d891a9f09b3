#pragma once

#include "halden/core/Json.h"
#include "korvex/tracing/signal/CaptureAudio.h"

#include <atomic>

class TrainingSession;

inline constexpr int modelTrainingRate = 48000;

/** The standard network, for exactly 70 epochs. */
Halden::Json makeCaptureTrainingRequest();

struct TrainedModel
{
    Halden::Json document;
    int toneOnset = 0, recordingOnset = 0; ///< where the test signal starts in each, at the model's rate
};

/** Trains a model that turns the tone into the recording's first channel, and gives its document. The progress follows
    the epochs. Throws a TracingError when the data is unusable, when the training fails, and when cancelled.
*/
TrainedModel trainModel (const CaptureAudio& tone, const CaptureAudio& recording, const Halden::Json& request,
                         bool useGpu, std::atomic<double>& progress, const Cancellation& cancellation);

/** The second half of trainModel: runs a session that has its data and its request, and waits for its end. */
Halden::Json runTraining (TrainingSession& session, std::atomic<double>& progress, const Cancellation& cancellation);
