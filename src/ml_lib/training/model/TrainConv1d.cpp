/*
 * Makes the weights of a convolution as named, trainable tensors, and records the convolution when
 * forward is called. Creating and placing a tensor is kept apart from filling it, so the same
 * constructor serves a measuring allocator and a real one. The order in which tensors are created
 * decides which random values each of them gets.
 */
#include "ml_lib/training/model/TrainConv1d.h"

#include <cmath>

namespace
{
constexpr std::uint32_t largestDraw = 32767;

/** A linear congruential generator, of which bits 16 to 30 are used. */
std::uint32_t drawNext()
{
    // The first draw of a thread is 41: 1 * 214013 + 2531011 = 2745024, and 2745024 >> 16 = 41.
    thread_local std::uint32_t state = 1;
    state = state * 214013 + 2531011;
    return (state >> 16) & largestDraw;
}

// A name such as "ls1_rechannel_filt" gives its gradient the name "ls1_rechannel_filt_grad".
tl_tensor* newParameter (const TensorSource& source, std::array<std::int64_t, 3> shape, float bound,
                         const std::string& name)
{
    auto* tensor = tl_set_name (newRandomTensor (source, shape, -bound, bound), name.c_str());
    tl_set_param (source.context, tensor);
    tl_set_name (tensor->grad, (name + "_grad").c_str());
    return tensor;
}
} // namespace

tl_tensor* newRandomTensor (const TensorSource& source, std::array<std::int64_t, 3> shape, float lo, float hi)
{
    auto* tensor = tl_new_tensor (source.context, source.type, 3, shape.data());
    TL_ASSERT (tensor != NULL);
    tl_allocator_alloc (source.allocator, tensor);

    // Returning before the first draw also leaves the thread's sequence untouched, so a measuring
    // pass does not change the weights of the real one.
    if (tl_allocator_is_measure (source.allocator))
        return tensor;

    tl_set_zero (tensor);

    for (int i = 0; i < tl_nelements (tensor); ++i)
        tl_set_f32_1d (tensor, i, lo + (hi - lo) * static_cast<float> (drawNext()) / largestDraw);

    return tensor;
}

TrainConv1d::TrainConv1d (const TensorSource& source, const Shape& shape, const std::string& name)
    : context (source.context),
      dilation (shape.dilation)
{
    const auto outputs = static_cast<std::int64_t> (shape.outputChannels);
    const auto inputs = static_cast<std::int64_t> (shape.inputChannels);
    const auto taps = static_cast<std::int64_t> (shape.kernelSize);
    // The range shrinks as more values are summed: 3 taps of 12 inputs give 1 / sqrt (36), about
    // 0.167. The bias shares it.
    const float bound = 1 / std::sqrt (static_cast<float> (taps * inputs));

    filter = newParameter (source, { outputs, inputs, taps }, bound, name + "_filt");

    if (shape.hasBias)
        bias = newParameter (source, { 1, outputs, 1 }, bound, name + "_bias");
}

tl_tensor* TrainConv1d::forward (tl_tensor* signal, const Options& options) const
{
    return tl_conv_1d_small_kern (context, filter, signal, bias, options.injected, options.applyTanh, dilation,
                                  static_cast<int> (options.outputLength));
}

void TrainConv1d::listTensors (std::vector<tl_tensor*>& tensors) const
{
    // Filter before bias is the order in which the weights are stored.
    tensors.push_back (filter);

    if (bias != nullptr)
        tensors.push_back (bias);
}
