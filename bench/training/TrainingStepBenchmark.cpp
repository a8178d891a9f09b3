#include "Benchmark.h"

#include "ml_lib/training/PredefinedConfigs.h"
#include "ml_lib/training/TrainingSession.h"
#include "ml_lib/training/TrainingWrapper.h"
#include "support/Signals.h"

#include <nlohmann/json.hpp>

namespace
{
constexpr double gigaMacsPerStep = 7.4;
constexpr int numSteps = 8;

void fillWithNoise (const tl_tensor* tensor)
{
    const auto noise = support::makeNoise<float> (tl_nelements (tensor), 0.5);

    for (int i = 0; i < std::ssize (noise); ++i)
        tl_set_f32_1d (tensor, i, noise[i]);
}

/** One step of the model that a capture trains, on four threads: the quickest of a few, by the clock on the wall. */
void measureTrainingStep()
{
    const nlohmann::json request { { "config", getPredefinedConfig ("EWA_STANDARD_NO_GAIN_RED").toJson() } };
    TrainingWrapper trainer (request, TrainingSession::defaultSegmentLength, TrainingSession::batchSize, false);
    fillWithNoise (trainer.getInput());
    fillWithNoise (trainer.getTarget());

    auto seconds = std::numeric_limits<double>::infinity();

    for (int t = 1; t <= numSteps; ++t)
        seconds = std::min (seconds, bench::measureSeconds ([&] { bench::keep (trainer.step (t, 1)); }));

    bench::report ("training-step", gigaMacsPerStep / seconds, "GMAC/s");
    bench::report ("training-step-memory", bench::getPeakResidentMegabytes(), "MB");
}

const bench::Benchmark trainingStep ("training-step", measureTrainingStep);
} // namespace
