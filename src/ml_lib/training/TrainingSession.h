#pragma once

#include "ml_lib/training/SegmentShuffler.h"
#include "ml_lib/training/TrainingData.h"
#include "ml_lib/training/TrainingRequest.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TrainingWrapper;

/** From the minimum of epochs on, a run ends as soon as the loss is below its threshold or the maximum is reached. */
struct StoppingCriteria
{
    std::uint64_t minimumEpochs = 50, maximumEpochs = 170;
    double minimumValidationLoss = 0.012;
};

/** Trains one model on a thread of its own, and hands the model file to an observer after every epoch.

    Give it data, configure it and run it. All that comes before run() below is only for a session that is not busy;
    the rest may be called from any thread at any time.
*/
class TrainingSession
{
public:
    static constexpr std::uint64_t defaultSegmentLength = 8192, batchSize = 16;

    /** The status of a run whose loss blew up. The results that it delivered before are sound. */
    static constexpr auto numericalErrorStatus = "Numerical error occurred during tracing";

    /** Both are called on the worker thread, while the session still counts as busy. */
    using ResultObserver = std::function<void (const nlohmann::json& document)>;
    using StatusObserver = std::function<void (const std::string& status)>;

    TrainingSession();

    /** Waits for one batch at most. */
    ~TrainingSession();

    /** Builds the data from a test signal and the recording of it, and goes back to the default segment length. */
    TraceSettings loadData (const platform::AudioFile<float>& reference, const platform::AudioFile<float>& processed);
    void setData (std::unique_ptr<TrainingData> newData);

    /** See readTrainingConfig, which is made of the calls that follow. */
    void configure (const nlohmann::json& request, bool useGpu);
    std::uint64_t getSegmentLength() const { return segmentLength; }
    void setTrainer (std::unique_ptr<TrainingWrapper> newTrainer);
    void setRandomState (std::string_view state) { shuffler.setState (state); }
    const StoppingCriteria& getStoppingCriteria() const { return criteria; }
    void prepareRun (std::uint64_t epochsDone, const StoppingCriteria& newCriteria);

    void setResultObserver (ResultObserver observer) { onResult = std::move (observer); }
    void setStatusObserver (StatusObserver observer) { onStatus = std::move (observer); }

    /** The model file with the record of its training; null without a trainer. */
    nlohmann::json getResultDocument() const;

    /** Trains until the stopping criteria are met, an error occurs, or stop is called. */
    void run();

    /** Abandons the current epoch after its current batch. Returns whether a run was under way. */
    bool stop();

    /** False only when the last observer call has returned. */
    bool isBusy() const;

    /** Whether the stopping criteria ended the run. If neither they nor stop did, the status tells the error. */
    bool isFinished() const { return finished; }
    std::string getStatus() const;

    /** The shares of the run and of the current epoch that are done. */
    double getProgress() const { return progress; }
    double getEpochProgress() const { return epochProgress; }

private:
    static constexpr double noLossYet = 999999999.0;

    void work();
    bool waitForRun();
    void attemptEpoch();
    void runEpoch();
    bool trainBatches (std::size_t numSegments);
    void updateProgress();
    void report (const std::string& newStatus);
    void fail (const std::string& error);

    std::unique_ptr<TrainingData> data;
    std::unique_ptr<TrainingWrapper> trainer;
    SegmentShuffler shuffler;
    StoppingCriteria criteria;
    std::uint64_t segmentLength = defaultSegmentLength, epochs = 0;
    ResultObserver onResult;
    StatusObserver onStatus;

    // What the model file calls the validation loss is the smoothed loss of the training batches.
    double runningLoss = 0, validationLoss = noLossYet;
    std::vector<float> validationLossHistory;

    std::atomic<double> progress = 0, epochProgress = 0;
    std::atomic<bool> running = false, stopRequested = false, finished = false;

    mutable std::mutex mutex;
    std::condition_variable wakeUp;
    bool isInEpoch = false, quit = false;
    std::string status;

    std::thread worker; // last, so that it starts when all else exists
};
