#pragma once

#include "ml_lib/runtime/WaveNetModel.h"

#include <nlohmann/json_fwd.hpp>

/** Builds the model that a model file describes. Throws a std::exception with the reason when it cannot. */
std::unique_ptr<WaveNetModel> readWaveNetModel (const nlohmann::json& document);

/** Reads one entry of a model file's "layers". Throws for a missing key, a wrong type or an unsupported layer. */
LayerArrayConfig readLayerArrayConfig (const nlohmann::json& entry);
