/*
 * Turns a JSON request into a prepared TrainingSession. Defaults are filled into a copy of the
 * request, a trainer is built from it and handed to the session, and then the shuffler state, the
 * epochs done and the stopping criteria are set. Nothing here starts training; that takes a later
 * run().
 */
#include "ml_lib/training/TrainingRequest.h"

#include "ml_lib/runtime/JsonFields.h"
#include "ml_lib/training/PredefinedConfigs.h"
#include "ml_lib/training/TrainingSession.h"
#include "ml_lib/training/TrainingWrapper.h"

namespace
{
using JsonFields::countOr;
using JsonFields::valueOr;

struct StoppingScenario
{
    std::string_view name;
    std::uint64_t minimumEpochs, maximumEpochs;
};

constexpr StoppingScenario scenarios[] {
    { "ESC_SCENARIO_1", 50, 170 },
    { "ESC_SCENARIO_ALWAYS_50", 50, 50 },
    { "ESC_SCENARIO_ALWAYS_70", 70, 70 },
    { "ESC_SCENARIO_ALWAYS_170", 170, 170 },
};

StoppingCriteria readStoppingCriteria (const nlohmann::json& request, StoppingCriteria criteria)
{
    // An override wins over a named scenario, and a field it lacks keeps its value from the
    // criteria passed in.
    if (const auto values = request.find ("override_stopping_criteria"); values != request.end())
        return { countOr (*values, "minimum_epochs", criteria.minimumEpochs),
                 countOr (*values, "maximum_epochs", criteria.maximumEpochs),
                 valueOr (*values, "minimum_validation_loss", criteria.minimumValidationLoss) };

    const auto name = valueOr<std::string> (request, "predefined_stopping_criteria", {});

    for (const auto& scenario : scenarios)
        if (scenario.name == name)
            return { scenario.minimumEpochs, scenario.maximumEpochs, criteria.minimumValidationLoss };

    // An absent or unknown name is no error: the criteria passed in stay in force.
    return criteria;
}
} // namespace

void readTrainingConfig (TrainingSession& session, nlohmann::json request, bool use_gpu)
{
    if (! request.contains ("architecture"))
        request["architecture"] = "WaveNet";

    auto segmentLength = session.getSegmentLength();

    // The length scales with the rate and is cut to whole samples: 44100 gives 44100 * 8192 /
    // 48000 = 7526.
    if (request.contains ("samplerate"))
        segmentLength =
            countOr (request, "samplerate", 0) * TrainingSession::defaultSegmentLength / TraceSettings::trainingRate;

    if (! request.contains ("config"))
        request["config"] = getPredefinedConfig (valueOr<std::string> (request, "predefined_config", {})).toJson();

    // Comes before the other changes to the session, so a constructor that throws leaves it as it
    // was.
    session.setTrainer (
        std::make_unique<TrainingWrapper> (request, segmentLength, TrainingSession::batchSize, use_gpu));

    if (request.contains ("random_state"))
        session.setRandomState (request["random_state"].get<std::string>());

    session.prepareRun (countOr (request, "epochs", 0), readStoppingCriteria (request, session.getStoppingCriteria()));
}
