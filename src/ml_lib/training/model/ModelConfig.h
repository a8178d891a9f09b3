#pragma once

#include "ml_lib/runtime/LayerArrayConfig.h"

#include <nlohmann/json_fwd.hpp>

/** The "config" of a model file or a training request. */
struct ModelConfig
{
    /** Layers and arrays together; more would not fit the trainer's context and free list. */
    static constexpr std::size_t mostStages = 48;

    /** Throws the JSON library's type error for a missing or mistyped value, and std::runtime_error for a model that
        cannot be trained. Every layer is taken as an ungated tanh layer. */
    static ModelConfig fromJson (const nlohmann::json& config);
    nlohmann::json toJson() const;

    std::vector<LayerArrayConfig> layers;
    float headScale = 0;
    std::size_t postIrSize = 0, preIrSize = 0; ///< 0: none
    bool precomp = false;                      ///< only passed on to the runtime
};
