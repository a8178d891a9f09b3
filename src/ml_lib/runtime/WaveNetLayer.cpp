/*
 * Runs one dilated convolution layer over a block of frames. process packs the weights and the
 * block's addresses into a LayerJob and passes it either to a fused kernel for this channel count
 * or, when there is none, to processInSteps. setNumFrames must come before process, which takes
 * the channel count and the longest block from the shape of the activation buffer.
 */
#include "ml_lib/runtime/WaveNetLayer.h"

#include "ml_lib/runtime/kernels/FastTanh.h"
#include "ml_lib/runtime/kernels/SmallSgemm.h"

#include <functional>
#include <stdexcept>

WaveNetLayer::WaveNetLayer (std::size_t conditionSize, std::size_t channels, std::size_t kernelSize,
                            std::size_t dilation)
    : conv (channels, channels, kernelSize, dilation),
      inputMixer (conditionSize, channels, false),
      oneByOne (channels, channels, true),
      fusedKernel (findFusedLayerKernel (channels))
{
}

void WaveNetLayer::setWeights (const float*& cursor)
{
    // The order is the order of the weights in the file. Each call moves the shared cursor on, so
    // the one-by-one weights have to be read even if the layer is run without an output.
    conv.setWeights (cursor);
    inputMixer.setWeights (cursor);
    oneByOne.setWeights (cursor);
}

void WaveNetLayer::setNumFrames (std::size_t frames)
{
    activation.resize (conv.getWeight().getNumRows(), frames);
}

void WaveNetLayer::process (const TensorView& input, const TensorView& condition, TensorView& head, TensorView* output,
                            std::size_t inputStart, std::size_t outputStart)
{
    const auto frames = condition.getNumColumns();

    // The kernels work on bare pointers, so the sizes are settled here. The head must match
    // exactly, whereas the activation only has to be long enough. The input is not checked: the
    // caller must provide getSpan() columns before inputStart.
    if (head.getShape() != TensorView::Extents { activation.getNumRows(), frames, 1 }
        || frames > activation.getNumColumns())
        throw std::runtime_error ("Cannot add tensor with different shape");

    const LayerJob job { .tapWeights = conv.getWeight().data(),
                         .tapBias = conv.getBias().data(),
                         .mixerWeights = inputMixer.getWeight().data(),
                         .residualWeights = oneByOne.getWeight().data(),
                         .residualBias = oneByOne.getBias().data(),
                         .kernelSize = getKernelSize(),
                         .dilation = getDilation(),
                         .conditionSize = condition.getNumRows(),
                         .input = input.column (inputStart),
                         .condition = condition.data(),
                         .activation = activation.data(),
                         .head = head.data(),
                         .output = output != nullptr ? output->column (outputStart) : nullptr,
                         .frames = frames };

    // The kernel was looked up by channel count at construction; a null pointer selects the
    // general path.
    if (fusedKernel != nullptr)
        fusedKernel (job);
    else
        processInSteps (job);
}

void WaveNetLayer::processInSteps (const LayerJob& job) const
{
    const auto channels = activation.getNumRows();
    const auto values = channels * job.frames;
    const auto size = static_cast<int> (channels);

    // Overwrites what the last block left in the buffer; the steps after it only add.
    for (std::size_t frame = 0; frame < job.frames; ++frame)
        std::copy_n (job.tapBias, channels, job.activation + frame * channels);

    for (std::size_t tap = 0; tap < job.kernelSize; ++tap)
    {
        const float* weights = job.tapWeights + tap * channels * channels;
        // Tap 0 is the oldest. With a kernel of 3 and a dilation of 4, the taps read 8, 4 and 0
        // frames back.
        const float* delayed = job.input - (job.kernelSize - 1 - tap) * job.dilation * channels;
        smallSgemm (size, static_cast<int> (job.frames), size, 1, weights, size, delayed, size, 1, job.activation,
                    size);
    }

    // The mixer has to be added before the tanh, which covers the sum. The head and the one-by-one
    // then both use the squashed values.
    inputMixer.process (job.frames, job.condition, job.activation, 1);
    fastTanhBlock (job.activation, values, job.activation);
    std::transform (job.head, job.head + values, job.activation, job.head, std::plus {});

    if (job.output != nullptr)
    {
        // The copy comes first because the one-by-one adds its result to the output.
        std::copy_n (job.input, values, job.output);
        oneByOne.process (job.frames, job.activation, job.output, 1);
    }
}
