/*
 * Builds one computation graph that runs a model, measures its error, finds the gradients and
 * applies Adam updates, and then computes it once per step. The constructor does the whole build:
 * the fixed buffer takes the batch and the scalars, the net buffer the model, and the graph buffer
 * the intermediate results. All three are allocated by the CPU backend and then registered with
 * the backend that computes. After that, step() transfers only the batch and the loss, so
 * readBackWeights() has to come before the model is read.
 */
#include "ml_lib/training/TrainingWrapper.h"

#include "ml_lib/runtime/JsonFields.h"
#include "ml_lib/tensor/cpu/CpuBackend.h"
#include "ml_lib/tensor/gpu/GpuBackend.h"
#include "ml_lib/training/model/WeightOrder.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
constexpr std::size_t megabyte = 1 << 20;
constexpr std::size_t contextBytes = 4 * megabyte;
constexpr std::size_t scalarBytes = 3588; // in the fixed buffer, beside the batch
constexpr std::int64_t longestSegment = 1 << 20, largestBatch = 128;
constexpr std::size_t mostInputChannels = 2;

void require (bool condition, const std::string& error)
{
    if (! condition)
        throw std::runtime_error (error);
}

void checkBatchShape (std::int64_t segmentLength, std::int64_t batchSize, tl_type type)
{
    // Padding a length of 1 gives the unit that segment lengths must be a multiple of. It depends
    // on the tensor type, so the precision has to be read before this check.
    const auto unit = tl_padded_length (1, type);
    require (segmentLength > 0 && segmentLength <= longestSegment, "The segment length is out of range");
    require (segmentLength % unit == 0,
             "The segment length " + std::to_string (segmentLength) + " is not a multiple of " + std::to_string (unit));
    require (batchSize > 0 && batchSize <= largestBatch, "The batch size is out of range");
}
} // namespace

TrainingWrapper::TrainingWrapper (const nlohmann::json& request, std::int64_t segmentLength, std::int64_t batchSize,
                                  bool useGpu)
{
    readPrecision (request);
    checkBatchShape (segmentLength, batchSize, type);

    context.reset (tl_init ({ .mem_size = contextBytes, .no_alloc = true }));
    require (context != nullptr, "Too many models are being trained at once");

    cpuBackend = tl_backend_cpu_init();
    computeBackend = cpuBackend.get();

    if (useGpu)
        openGpuBackend();

    require (type == TL_TYPE_F32 || gpuBackend != nullptr, "Low precision needs a GPU");

    // Everything is built twice: over addresses that only measure, and then in buffers of the measured sizes.
    const auto alignment = std::max (cpuBackend->get_alignment(), computeBackend->get_alignment());
    const auto netMeasure = tl_allocator_new_measure (alignment), graphMeasure = tl_allocator_new_measure (alignment);

    model = TrainWaveNet::fromJson ({ type, context.get(), netMeasure.get() }, request);
    createBatchTensors (segmentLength, batchSize);
    buildGraphs (graphMeasure.get());

    require (tl_allocator_max_alloc_size (graphMeasure.get()) <= std::numeric_limits<std::int32_t>::max(),
             "The model is too large to be trained");
    allocate (graph, tl_allocator_max_size (graphMeasure.get()));
    allocate (net, tl_allocator_max_size (netMeasure.get()));

    // The measuring model and graphs are replaced by ones with real memory. The batch tensors are
    // kept, as they already lie in the fixed buffer.
    model = TrainWaveNet::fromJson ({ type, context.get(), net.allocator.get() }, request);
    buildGraphs (graph.allocator.get());
    placeConstants();
    // The derivative of the loss by itself, from which the backward pass starts.
    tl_set_f32 (loss->grad, 1);

    if (request.contains ("optimizer_data"))
        restoreOptimizer (request["optimizer_data"].get<std::vector<float>>());

    // Checked only now, because it needs the finished graph. Falling back takes no rebuild, as the
    // buffers were allocated by the CPU backend.
    if (! backendSupportsModel())
        fallBackToCpu();

    handOverToBackend();

    const auto bytes = fixed.buffer->size + graph.buffer->size + net.buffer->size + contextBytes;
    std::cout << "Total RAM used: " << static_cast<double> (bytes) / megabyte << "MB" << std::endl;
}

void TrainingWrapper::readPrecision (const nlohmann::json& request)
{
    const auto& precision = JsonFields::member (request, "precision");
    type = JsonFields::valueOr (precision, "low", false) ? TL_TYPE_F16 : TL_TYPE_F32;
    gradientScale = JsonFields::valueOr (precision, "gradient_scale", 1.0f);
    // isnormal rejects zero, infinity, NaN and subnormal values; step() divides by this scale.
    require (std::isnormal (gradientScale) && gradientScale > 0, "The gradient scale must be above 0");
}

void TrainingWrapper::openGpuBackend()
{
    gpuBackend = tl_backend_gpu_init();

    if (gpuBackend != nullptr)
        computeBackend = gpuBackend.get();
    else
        fallBackToCpu();
}

void TrainingWrapper::fallBackToCpu()
{
    require (type == TL_TYPE_F32, "Low precision needs a GPU");
    std::cout << "The GPU cannot be used, training on the CPU instead" << std::endl;
    // Redirected before the GPU backend is destroyed, so the pointer is not left dangling.
    computeBackend = cpuBackend.get();
    gpuBackend.reset();
}

void TrainingWrapper::allocate (Arena& arena, std::size_t size)
{
    arena.buffer = tl_backend_alloc_buffer (cpuBackend.get(), size);
    arena.allocator = tl_allocator_new_from_buffer (arena.buffer.get());
}

tl_tensor* TrainingWrapper::placeFixed (tl_tensor* tensor)
{
    tl_allocator_alloc (fixed.allocator.get(), tensor);
    return tl_set_zero (tensor);
}

void TrainingWrapper::createBatchTensors (std::int64_t segmentLength, std::int64_t batchSize)
{
    const auto channels = model->getNumInputChannels();
    require (channels <= mostInputChannels, "A model can be trained with one or two input channels");

    const auto inputLength = segmentLength + model->receptiveField() - 1;
    // Counts two float channels at both lengths, whatever the model uses: a single input channel
    // or half precision just leaves room to spare.
    allocate (fixed, mostInputChannels * sizeof (float) * batchSize * (inputLength + segmentLength) + scalarBytes);

    input = placeFixed (tl_new_tensor_3d (context.get(), type, inputLength, channels, batchSize));
    target = placeFixed (tl_new_tensor_3d (context.get(), type, segmentLength, 1, batchSize));
    lossScale = placeFixed (tl_new_tensor_1d (context.get(), type, 1));
    // Turns the sum of squares into a mean times the gradient scale: 16 segments of 8192 samples
    // give 131072 errors, so at scale 1 the factor is 1/131072.
    tl_set_f32 (lossScale, gradientScale / static_cast<float> (segmentLength * batchSize));
}

void TrainingWrapper::buildGraphs (tl_allocator* allocator)
{
    auto* ctx = context.get();
    auto* error = tl_sub (ctx, model->forward (input), target);
    error = tl_reshape_4d (ctx, error, tl_nelements_padded (error), 1, 1, 1);
    // The loss and its gradient go into the fixed buffer instead of the graph's memory. Each of
    // the two builds places its own pair there.
    loss = placeFixed (tl_scale (ctx, tl_sum (ctx, tl_sqr (ctx, error)), lossScale));
    placeFixed (loss->grad);

    forwardGraph = std::make_unique<tl_graph>();
    tl_build_forward (forwardGraph.get(), loss);

    // Starting from a copy of the forward graph, the backward graph holds the forward nodes too,
    // so step() computes just this one.
    backwardGraph = std::make_unique<tl_graph> (*forwardGraph);
    tl_build_backward_expand (ctx, forwardGraph.get(), backwardGraph.get());
    tl_build_adam_steps (ctx, backwardGraph.get());

    tl_graph* const graphs[] { forwardGraph.get(), backwardGraph.get() };
    tl_allocator_alloc_graph_n (allocator, graphs, static_cast<int> (std::size (graphs)));
}

// The gradient rules keep their factors in the context's pool, which a GPU cannot see.
void TrainingWrapper::placeConstants()
{
    for (auto* tensor_to_fix : tl_graph_leafs (backwardGraph.get()))
    {
        if (tensor_to_fix->buffer != nullptr)
            continue;

        TL_ASSERT (tensor_to_fix->ne[0] == 1);
        TL_ASSERT (tensor_to_fix->ne[1] == 1);
        TL_ASSERT (tensor_to_fix->ne[2] == 1);
        TL_ASSERT (tensor_to_fix->ne[3] == 1);
        TL_ASSERT (tensor_to_fix->type == TL_TYPE_F32);

        // Read first, since the value lies in the old memory under the old type. It is written
        // back last, because placeFixed() zeroes the new place.
        const float value = tl_get_f32_1d (tensor_to_fix, 0);
        tensor_to_fix->type = type;
        tensor_to_fix->nb = lossScale->nb; // those of any scalar of this type
        tensor_to_fix->data = nullptr;
        tl_set_f32 (placeFixed (tensor_to_fix), value);
    }
}

void TrainingWrapper::restoreOptimizer (std::span<const float> values)
{
    // The moments are visited in graph order, src[2] before src[3] at each Adam node, so saved
    // values fit only a model that yields the same order.
    for (const auto* node : tl_graph_nodes (backwardGraph.get()))
        if (node->op == TL_OP_SPECIAL_ADAM_STEP)
            for (const auto* moment : { node->src[2], node->src[3] })
                takeValues (moment, values);
}

bool TrainingWrapper::backendSupportsModel() const
{
    // The graph is not split between backends: one unsupported node is enough to send all of it to
    // the CPU.
    return std::ranges::all_of (tl_graph_nodes (backwardGraph.get()),
                                [this] (const tl_tensor* node) { return computeBackend->supports_op (node); });
}

void TrainingWrapper::handOverToBackend()
{
    for (const auto* arena : { &fixed, &net, &graph })
        require (tl_backend_add_buffer (computeBackend, arena->name, tl_backend_buffer_get_base (arena->buffer.get()),
                                        tl_backend_buffer_get_size (arena->buffer.get()),
                                        tl_allocator_max_alloc_size (arena->allocator.get())),
                 "The GPU has too little memory for this model");
}

float TrainingWrapper::step (std::int64_t t, float learningRateFactor)
{
    // The gradient scale in the loss multiplies the gradients too, so Adam is given the inverse to
    // undo it: for a scale of 1024 that is 1/1024.
    tl_set_adam_params (backwardGraph.get(), TL_ADAM_LEARNING_RATE, learningRateFactor, TL_ADAM_BETA1, TL_ADAM_BETA2,
                        TL_ADAM_EPS, t, 1 / gradientScale);

    tl_backend_upload_tensor (computeBackend, input);
    tl_backend_upload_tensor (computeBackend, target);
    tl_backend_graph_compute (computeBackend, backwardGraph.get());
    tl_backend_download_tensor (computeBackend, loss);
    return tl_get_f32_1d (loss, 0);
}

void TrainingWrapper::readBackWeights()
{
    // The name is the one that handOverToBackend() registered for the buffer in which the model
    // was built.
    tl_backend_read_back_buffer (computeBackend, net.name);
}
