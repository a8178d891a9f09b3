/*
 * Trains a model epoch by epoch on a worker thread that sleeps until run() wakes it. An epoch cuts
 * the training data into segments, shuffles them into batches and steps the trainer through these;
 * then it records the loss, checks the stopping criteria and calls the observers. The mutex guards
 * the status text and the hand-over between callers and worker, while atomics carry progress and
 * stop requests. Data, trainer and criteria have no lock, so they may change only while the
 * session is idle.
 */
#include "ml_lib/training/TrainingSession.h"

#include "ml_lib/training/FixedText.h"
#include "ml_lib/training/TrainingWrapper.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
constexpr float learningRateDecay = 0.993f; // per epoch

/** Fills one channel of one batch item with the samples that end at some place; silence lies around the data. */
void fillRow (const tl_tensor* tensor, int channel, int item, const TensorView& samples, std::int64_t end)
{
    const auto* source = samples.column (channel);
    const auto available = static_cast<std::int64_t> (samples.getNumRows());
    // Rows are aligned by their end, so a longer input row reaches further back than its target.
    // With 8192 target and 8195 input samples, the first segment ends at 8192: the target starts
    // at 0 and the input at -3, which puts three zeros in front.
    const auto start = end - tensor->ne[0];

    for (int t = 0; t < tensor->ne[0]; ++t)
        tl_set_f32_nd (tensor, t, channel, item, 0, start + t >= 0 && start + t < available ? source[start + t] : 0.0f);
}

void fillBatch (const TrainingWrapper& trainer, const TrainingPair& pair, std::span<const std::size_t> segments)
{
    const auto *input = trainer.getInput(), *target = trainer.getTarget();

    for (int item = 0; item < std::ssize (segments); ++item)
    {
        const auto end = static_cast<std::int64_t> (segments[item] + 1) * target->ne[0];
        fillRow (target, 0, item, pair.target, end);

        for (int channel = 0; channel < input->ne[1]; ++channel)
            fillRow (input, channel, item, pair.input, end);
    }
}
} // namespace

TrainingSession::TrainingSession() : worker ([this] { work(); }) {}

TrainingSession::~TrainingSession()
{
    {
        // Set under the lock, so that the worker cannot miss it between testing its condition and
        // falling asleep. Without the stop request, join would wait for the whole epoch.
        const std::lock_guard lock (mutex);
        quit = true;
        stopRequested = true;
    }

    wakeUp.notify_one();
    worker.join();
}

TraceSettings TrainingSession::loadData (const platform::AudioFile<float>& reference,
                                         const platform::AudioFile<float>& processed)
{
    segmentLength = defaultSegmentLength;
    setData (buildTrainingData (reference, processed, segmentLength));
    return data->settings;
}

void TrainingSession::setData (std::unique_ptr<TrainingData> newData)
{
    data = std::move (newData);
}

void TrainingSession::configure (const nlohmann::json& request, bool useGpu)
{
    readTrainingConfig (*this, request, useGpu);
}

void TrainingSession::setTrainer (std::unique_ptr<TrainingWrapper> newTrainer)
{
    trainer = std::move (newTrainer);
    segmentLength = trainer->getTarget()->ne[0];
}

void TrainingSession::prepareRun (std::uint64_t epochsDone, const StoppingCriteria& newCriteria)
{
    epochs = epochsDone;
    criteria = newCriteria;
    validationLossHistory.clear();
    validationLoss = noLossYet;
    epochProgress = 0;
    finished = false;
    updateProgress();

    // The smoothed loss carries over, but one that has blown up would fail every later run.
    if (! std::isfinite (runningLoss))
        runningLoss = 0;

    const std::lock_guard lock (mutex);
    status.clear();
}

nlohmann::json TrainingSession::getResultDocument() const
{
    if (trainer == nullptr)
        return nullptr;

    auto document = trainer->getModel().toJson();
    document["validation_loss"] = validationLoss;
    document["validation_loss_history"] = validationLossHistory;
    document["epochs"] = epochs;

    if (data != nullptr)
    {
        document["samplerate"] = data->settings.samplerate;
        document["ref_file_path"] = data->settings.ref_file_path;
        document["proc_file_path"] = data->settings.proc_file_path;
    }

    return document;
}

void TrainingSession::run()
{
    const std::lock_guard lock (mutex);
    running = true;
    wakeUp.notify_one();
}

bool TrainingSession::stop()
{
    // A run() that follows at once does not rescue the current epoch: the request stays set until
    // the worker is back in waitForRun(), which then starts an epoch anew.
    const std::lock_guard lock (mutex);
    stopRequested = true;
    return running.exchange (false);
}

bool TrainingSession::isBusy() const
{
    const std::lock_guard lock (mutex);
    return running || isInEpoch;
}

std::string TrainingSession::getStatus() const
{
    const std::lock_guard lock (mutex);
    return status;
}

void TrainingSession::work()
{
    while (waitForRun())
        attemptEpoch();
}

/** False when the session is being destroyed. */
bool TrainingSession::waitForRun()
{
    std::unique_lock lock (mutex);
    isInEpoch = false;
    wakeUp.wait (lock, [this] { return running || quit; });
    // Cleared under the lock that stop() takes, so a stop that comes after the epoch counts as
    // started is not lost.
    stopRequested = false;
    isInEpoch = ! quit;
    return isInEpoch;
}

void TrainingSession::attemptEpoch()
{
    try
    {
        runEpoch();
    }
    catch (const std::exception& error)
    {
        std::cout << "Caught exception \"" << error.what() << "\"" << std::endl;

        // No observer is told: one of them may be what threw.
        const std::lock_guard lock (mutex);
        running = finished = false;
        status = error.what();
    }
}

void TrainingSession::runEpoch()
{
    if (trainer == nullptr || data == nullptr || ! data->training || ! data->validation)
        return fail ("ERROR OCCURED");

    const auto startTime = std::chrono::steady_clock::now();
    const std::size_t length = trainer->getTarget()->ne[0];
    // Rounded up, so a partial last segment counts and is padded with silence: 20000 rows at
    // length 8192 make 3 segments.
    const auto numSegments = (data->training->target.getNumRows() + length - 1) / length;

    if (numSegments < batchSize)
        return fail ("The recording is too short to train a model");

    // A stopped epoch leaves the epoch count and the loss history alone, though its completed
    // batches have already updated the weights.
    if (! trainBatches (numSegments))
        return;

    validationLoss = runningLoss;
    validationLossHistory.push_back (static_cast<float> (validationLoss));
    ++epochs;
    // The result document is written from the model, so the weights must be back before onResult
    // is called.
    trainer->readBackWeights();
    updateProgress();

    if (! std::isfinite (validationLoss))
        return fail (numericalErrorStatus);

    const bool mayEnd = validationLoss < criteria.minimumValidationLoss || epochs >= criteria.maximumEpochs;

    // The exchange comes last, so running is cleared here only when the criteria are met. It
    // yields false if stop() came first, and the run then does not count as finished.
    if (epochs >= criteria.minimumEpochs && mayEnd && running.exchange (false))
    {
        finished = true;
        progress = 1;
    }

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::seconds> (std::chrono::steady_clock::now() - startTime);

    if (onResult)
        onResult (getResultDocument());

    report (std::to_string (elapsed.count()) + " seconds for step, validation loss: " + toFixedText (validationLoss)
            + ", steps: " + std::to_string (epochs));
}

/** False if it was stopped. The segments that do not fill a batch are left out. */
bool TrainingSession::trainBatches (std::size_t numSegments)
{
    const auto order = shuffler.shuffle (numSegments);
    const auto numBatches = numSegments / batchSize;
    const auto batches = static_cast<float> (numBatches);
    const auto rateFactor = static_cast<float> (std::pow (double { learningRateDecay }, static_cast<double> (epochs)));

    for (std::size_t i = 0; i < numBatches; ++i)
    {
        if (stopRequested)
            return false;

        fillBatch (*trainer, *data->training, std::span (order).subspan (i * batchSize, batchSize));
        // Updates are numbered from 1 across epochs: with 6 batches in each, the first step after
        // 2 epochs is number 13.
        const float loss = trainer->step (epochs * numBatches + i + 1, rateFactor);

        // A moving average over about one epoch: with 6 batches, the new loss weighs 1/6 and the
        // old average 5/6. With one batch it is simply the latest loss.
        runningLoss = runningLoss * ((batches - 1) / batches) + loss / batches;
        epochProgress = (static_cast<double> (i) + 0.99) / batches;
    }

    return true;
}

void TrainingSession::updateProgress()
{
    progress = static_cast<double> (epochs) / static_cast<double> (std::max<std::uint64_t> (criteria.maximumEpochs, 1));
}

void TrainingSession::report (const std::string& newStatus)
{
    {
        // The lock ends before the observer is called, as an observer that asks for getStatus()
        // would otherwise deadlock.
        const std::lock_guard lock (mutex);
        status = newStatus;
    }

    if (onStatus)
        onStatus (newStatus);
}

void TrainingSession::fail (const std::string& error)
{
    running = false;
    report (error);
}
