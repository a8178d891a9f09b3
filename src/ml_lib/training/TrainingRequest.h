#pragma once

#include <nlohmann/json_fwd.hpp>

class TrainingSession;

/** Configures an idle session for a new run. Every key of the request is optional:

    - "config", or else the name of a "predefined_config"; "weights" to start from
    - "samplerate", which scales the segment length
    - "precision" with "low" and "gradient_scale"
    - "optimizer_data", "random_state" and "epochs", to resume a run
    - "override_stopping_criteria", or else the name of "predefined_stopping_criteria"

    Throws a std::exception for a request that cannot be trained. A session keeps its old trainer unless the new one
    could be built.
*/
void readTrainingConfig (TrainingSession& session, nlohmann::json request, bool use_gpu);
