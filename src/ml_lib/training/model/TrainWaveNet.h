#pragma once

#include "ml_lib/training/model/ModelConfig.h"
#include "ml_lib/training/model/TrainLayerArray.h"

#include <optional>

/** The trainable form of the model that WaveNetModel plays. Its tensors belong to the context. */
class TrainWaveNet
{
public:
    TrainWaveNet (const TensorSource& source, const ModelConfig& config);

    /** Builds the model of a document's "config", from its "weights" if it has any. Throws for a bad document. */
    static std::unique_ptr<TrainWaveNet> fromJson (const TensorSource& source, const nlohmann::json& document);

    /** Records the nodes from [length, channels, batch] to [length - receptiveField() + 1, 1, batch]. */
    tl_tensor* forward (tl_tensor* input) const;

    int receptiveField() const;
    std::size_t getNumInputChannels() const { return config.layers.front().conditionSize; }

    /** In the order of the model file. Importing ignores values left over, and throws if there are too few. */
    void exportWeights (std::vector<float>& weights) const;
    void importWeights (std::span<const float> weights);

    nlohmann::json exportConfig() const;

    /** The model file. */
    nlohmann::json toJson() const;

private:
    std::vector<tl_tensor*> listTensors() const;
    void reverseImpulseResponses (std::span<float> weights) const;

    tl_context* context;
    ModelConfig config;
    std::vector<TrainLayerArray> arrays;
    tl_tensor* headScale = nullptr; ///< not trained
    std::optional<TrainConv1d> postIr, preIr;
};
