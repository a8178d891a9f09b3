/*
 * Assembles the trainable network from its arrays, a head scale and optional impulse responses,
 * and moves its weights to and from the flat list of a model file. The input, after the pre-IR if
 * there is one, is both the first residual and the condition of every array; the last head is
 * scaled and sent through the post-IR. Export and import both follow listTensors, so its order
 * defines the stored format and must match the runtime's.
 */
#include "ml_lib/training/model/TrainWaveNet.h"

#include "ml_lib/runtime/JsonFields.h"
#include "ml_lib/training/model/WeightOrder.h"

#include <algorithm>

TrainWaveNet::TrainWaveNet (const TensorSource& source, const ModelConfig& modelConfig)
    : context (source.context),
      config (modelConfig)
{
    // The pre-IR is built with the default shape, which has a single input and output channel.
    if (config.preIrSize > 0 && getNumInputChannels() != 1)
        throw std::runtime_error ("A model with a pre-IR can only be trained with one input channel");

    // Arrays, post-IR and pre-IR draw their random weights in this order, so moving a step changes
    // the initial model. It is not the order of the file.
    for (const auto& arrayConfig : config.layers)
        arrays.emplace_back (source, "ls" + std::to_string (arrays.size() + 1), arrayConfig);

    headScale = tl_set_name (tl_new_tensor_1d (context, source.type, 1), "head_scale");
    tl_allocator_alloc (source.allocator, headScale);

    if (! tl_allocator_is_measure (source.allocator))
        tl_set_f32_1d (tl_set_zero (headScale), 0, config.headScale);

    if (config.postIrSize > 0)
        postIr.emplace (source, TrainConv1d::Shape { .kernelSize = config.postIrSize }, "post_ir");

    if (config.preIrSize > 0)
        preIr.emplace (source, TrainConv1d::Shape { .kernelSize = config.preIrSize }, "pre_ir");
}

std::unique_ptr<TrainWaveNet> TrainWaveNet::fromJson (const TensorSource& source, const nlohmann::json& document)
{
    auto model =
        std::make_unique<TrainWaveNet> (source, ModelConfig::fromJson (JsonFields::member (document, "config")));

    // Without weights, the random values and the configured head scale stay. With them, the head
    // scale is replaced too, since it is one of the listed tensors.
    if (document.contains ("weights") && ! tl_allocator_is_measure (source.allocator))
        model->importWeights (document["weights"].get<std::vector<float>>());

    return model;
}

tl_tensor* TrainWaveNet::forward (tl_tensor* input) const
{
    auto* condition = preIr ? preIr->forward (input) : input;
    LayerSignals signals { .residual = condition };

    for (const auto& array : arrays)
        signals = array.forward (signals, condition);

    auto* output = tl_scale (context, signals.head, headScale);
    return postIr ? postIr->forward (output) : output;
}

int TrainWaveNet::receptiveField() const
{
    // Spans add up, and the current sample counts once: a post-IR of 100 taps and arrays with
    // fields of 15 and 29 give 1 + 99 + 14 + 28 = 142.
    int field = 1 + (preIr ? preIr->getSpan() : 0) + (postIr ? postIr->getSpan() : 0);

    for (const auto& array : arrays)
        field += array.receptiveField() - 1;

    return field;
}

std::vector<tl_tensor*> TrainWaveNet::listTensors() const
{
    std::vector<tl_tensor*> tensors;

    if (preIr)
        preIr->listTensors (tensors);

    for (const auto& array : arrays)
        array.listTensors (tensors);

    // Must stay directly before the post-IR, whose values have to be the last ones of the list.
    tensors.push_back (headScale);

    if (postIr)
        postIr->listTensors (tensors);

    return tensors;
}

// Here the last tap meets the newest sample. The file holds impulse responses, whose first tap does.
void TrainWaveNet::reverseImpulseResponses (std::span<float> weights) const
{
    // Expects exactly the values of one whole model. The impulse responses have no bias, so their
    // sizes equal their value counts; a size of 0 reverses nothing.
    std::ranges::reverse (weights.first (config.preIrSize));
    std::ranges::reverse (weights.last (config.postIrSize));
}

void TrainWaveNet::exportWeights (std::vector<float>& weights) const
{
    // Values already in the caller's list stay in front and must not be reversed.
    const auto start = weights.size();

    for (const auto* tensor : listTensors())
        appendValues (tensor, weights);

    reverseImpulseResponses (std::span (weights).subspan (start));
}

void TrainWaveNet::importWeights (std::span<const float> weights)
{
    const auto tensors = listTensors();
    std::size_t needed = 0;

    for (const auto* tensor : tensors)
        needed += tl_nelements (tensor);

    // Surplus values are cut off first, or the reversal would take them for the end of the
    // post-IR.
    std::vector<float> values (weights.begin(), weights.begin() + std::min (needed, weights.size()));

    // A list that is too short may not even hold the impulse responses, so it is left alone and
    // takeValues throws below. Tensors listed before the one that lacks values are filled by then.
    if (values.size() == needed)
        reverseImpulseResponses (values);

    std::span<const float> remaining = values;

    for (const auto* tensor : tensors)
        takeValues (tensor, remaining);
}

nlohmann::json TrainWaveNet::exportConfig() const
{
    auto current = config;
    // The tensor holds the value in use; the stored config keeps the one from construction, which
    // an import may have replaced.
    current.headScale = tl_get_f32_1d (headScale, 0);
    return current.toJson();
}

nlohmann::json TrainWaveNet::toJson() const
{
    std::vector<float> weights;
    exportWeights (weights);
    return {
        { "version", "0.5.0" }, { "architecture", "WaveNet" }, { "config", exportConfig() }, { "weights", weights }
    };
}
