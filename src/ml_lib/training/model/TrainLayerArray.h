#pragma once

#include "ml_lib/runtime/LayerArrayConfig.h"
#include "ml_lib/training/model/TrainConv1d.h"

/** What flows from layer to layer: the sum of the activations so far (none at first), and the residual path. */
struct LayerSignals
{
    tl_tensor* head = nullptr;
    tl_tensor* residual = nullptr;
};

/** One dilated tanh layer with a residual connection. */
class TrainLayer
{
public:
    TrainLayer (const TensorSource& source, const std::string& name, const LayerArrayConfig& config, int dilation);

    /** The head of the result is this layer's activation alone. */
    LayerSignals forward (tl_tensor* input, tl_tensor* condition) const;
    void listTensors (std::vector<tl_tensor*>& tensors) const;

private:
    TrainConv1d conv, inputMixer, oneByOne;
};

/** A run of layers between a projection of the input and a projection of the summed activations. */
class TrainLayerArray
{
public:
    TrainLayerArray (const TensorSource& source, const std::string& name, const LayerArrayConfig& config);

    LayerSignals forward (LayerSignals input, tl_tensor* condition) const;

    /** In the order of the model file. */
    void listTensors (std::vector<tl_tensor*>& tensors) const;

    int receptiveField() const { return static_cast<int> (config.getSpan()) + 1; }

private:
    tl_context* context;
    LayerArrayConfig config;
    TrainConv1d rechannel, headRechannel;
    std::vector<TrainLayer> layers;
};
