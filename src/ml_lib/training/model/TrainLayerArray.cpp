/*
 * Builds the dilated layers of one array and records their forward pass. The input is projected to
 * the array's channels and then runs through the layers; each adds its activation to the head sum
 * and hands a residual on to the next. Convolutions use up samples at every layer, so signals that
 * meet must first be cut to equal length. A caller can chain arrays by passing the returned
 * signals to the next one.
 */
#include "ml_lib/training/model/TrainLayerArray.h"

TrainLayer::TrainLayer (const TensorSource& source, const std::string& name, const LayerArrayConfig& config,
                        int dilation)
    : conv (source, { config.channels, config.channels, config.kernelSize, dilation, true }, name + "_conv"),
      inputMixer (source, { config.conditionSize, config.channels }, name + "_input_mixer"),
      oneByOne (source, { .inputChannels = config.channels, .outputChannels = config.channels, .hasBias = true },
                name + "_1x1")
{
}

LayerSignals TrainLayer::forward (tl_tensor* input, tl_tensor* condition) const
{
    // A kernel of 3 with dilation 4 spans (3 - 1) * 4 = 8 samples, so 1000 samples leave 992. The
    // mixer and the 1x1 convolution shorten nothing themselves and are given this length
    // explicitly.
    const auto length = input->ne[0] - conv.getSpan();
    auto* mix = inputMixer.forward (condition, { .outputLength = length });
    auto* activation = conv.forward (input, { .injected = mix, .applyTanh = true });
    return { activation, oneByOne.forward (activation, { .injected = input, .outputLength = length }) };
}

void TrainLayer::listTensors (std::vector<tl_tensor*>& tensors) const
{
    for (const auto* member : { &conv, &inputMixer, &oneByOne })
        member->listTensors (tensors);
}

// The convolutions are sized from the config member, which must therefore stay declared before
// them.
TrainLayerArray::TrainLayerArray (const TensorSource& source, const std::string& name,
                                  const LayerArrayConfig& arrayConfig)
    : context (source.context),
      config (arrayConfig),
      rechannel (source, { config.inputSize, config.channels }, name + "_rechannel"),
      headRechannel (
          source, { .inputChannels = config.channels, .outputChannels = config.headSize, .hasBias = config.headBias },
          name + "_head_rechannel")
{
    for (const auto dilation : config.dilations)
        layers.emplace_back (source, name + "_layer" + std::to_string (layers.size() + 1), config,
                             static_cast<int> (dilation));
}

LayerSignals TrainLayerArray::forward (LayerSignals input, tl_tensor* condition) const
{
    // The length left after the last layer: a receptive field of 15 turns 1000 samples into 986.
    const auto outputLength = input.residual->ne[0] - (receptiveField() - 1);
    auto* head = input.head;
    auto* residual = rechannel.forward (input.residual);

    for (const auto& layer : layers)
    {
        const auto output = layer.forward (residual, condition);
        // Without a sum from an earlier array, the first activation starts it at its full length,
        // and the next addition trims it.
        head = head != nullptr ? tl_add_and_trim (context, head, output.head, outputLength) : output.head;
        residual = output.residual;
    }

    return { headRechannel.forward (head), residual };
}

void TrainLayerArray::listTensors (std::vector<tl_tensor*>& tensors) const
{
    // The head projection is stored after the layers, although it is constructed before them.
    rechannel.listTensors (tensors);

    for (const auto& layer : layers)
        layer.listTensors (tensors);

    headRechannel.listTensors (tensors);
}
