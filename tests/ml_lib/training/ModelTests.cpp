/*
 * Tests the trainable model and its training steps against independent results: numeric
 * derivatives, the runtime's output, nodes run one by one and a recorded digest. ModelBench serves
 * the tests that look into single tensors; there a graph is built first, then placed in memory,
 * then computed, since its nodes have no data before. The other tests drive a TrainingWrapper or
 * run its graph themselves. Both kinds compare models through weightsOf.
 */
#include "SmallRequest.h"

#include "ml_lib/runtime/ModelFile.h"
#include "ml_lib/tensor/cpu/CpuBackend.h"
#include "ml_lib/training/PredefinedConfigs.h"
#include "ml_lib/training/TrainingWrapper.h"
#include "platform/Cpu.h"
#include "support/KeptRenders.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
using Json = nlohmann::json;

/** A model and its graphs in one buffer that starts as NaN, so that reading padding or unwritten memory shows. */
struct ModelBench
{
    explicit ModelBench (const Json& document, int threads = 4) : backend (tl_backend_cpu_init (threads))
    {
        // Has to precede the creation of the model, whose weights go into this buffer and would be
        // wiped.
        std::memset (buffer->get_base(), 0xFF, buffer->size);
        model = TrainWaveNet::fromJson ({ TL_TYPE_F32, ctx, allocator.get() }, document);
    }

    tl_tensor* place (tl_tensor* tensor)
    {
        tl_allocator_alloc (allocator.get(), tensor);
        return tensor;
    }

    // Samples are in the order of the tensor: all of one channel, then the next channel, then the
    // next batch item. Their number must be a multiple of channels * batch.
    tl_tensor* signal (const std::vector<float>& samples, std::int64_t channels, std::int64_t batch)
    {
        auto* tensor =
            place (tl_new_tensor_3d (ctx, TL_TYPE_F32, std::ssize (samples) / channels / batch, channels, batch));

        for (int i = 0; i < std::ssize (samples); ++i)
            tl_set_f32_1d (tensor, i, samples[i]);

        return tensor;
    }

    /** Gives every tensor a block of its own, so that all can be read afterwards. */
    void placeAll (const tl_graph& graph)
    {
        // Tensors that already have data, such as the inputs from signal, keep it.
        for (const auto list : { tl_graph_leafs (&graph), tl_graph_nodes (&graph) })
            for (auto* tensor : list)
                if (tensor->data == nullptr)
                    place (tensor);
    }

    // This context holds only the records of tensors; their data comes from the buffer below.
    tl_context_ptr context { tl_init ({ .mem_size = 1 << 20, .no_alloc = true }) };
    tl_context* ctx = context.get();
    // Members are set up in this order and destroyed in reverse: the buffer needs the backend, and
    // the allocator needs the buffer.
    std::unique_ptr<tl_backend> backend;
    std::unique_ptr<tl_backend_buffer> buffer = backend->alloc_buffer (32 << 20);
    std::unique_ptr<tl_allocator> allocator = tl_allocator_new_from_buffer (buffer.get());
    std::unique_ptr<TrainWaveNet> model;
    std::unique_ptr<tl_graph> forward = std::make_unique<tl_graph>();
};

std::vector<float> weightsOf (const TrainWaveNet& model)
{
    std::vector<float> weights;
    model.exportWeights (weights);
    return weights;
}

Json withImpulseResponses (Json request)
{
    request["config"].update ({ { "pre_ir_size", 5 }, { "post_ir_size", 6 } });
    return request;
}

void fillBatch (const TrainingWrapper& trainer)
{
    for (auto* tensor : { trainer.getInput(), trainer.getTarget() })
    {
        // The noise is the same at each call, so two trainers of equal shape get equal batches.
        const auto noise = support::makeNoise<float> (tl_nelements (tensor));

        for (int i = 0; i < std::ssize (noise); ++i)
            tl_set_f32_1d (tensor, i, noise[i]);
    }
}
} // namespace

TEST (TrainWaveNet, EveryGradientMatchesCentralDifferencesOnAnyNumberOfThreads)
{
    for (auto request : { makeSmallRequest (2), withImpulseResponses (makeSmallRequest()) })
    {
        request["weights"] = support::makeNoise<float> (1000, 0.6);
        std::map<int, std::vector<float>> gradients;

        for (const int threads : { 1, 4 })
        {
            ModelBench bench (request, threads);
            const std::int64_t channels = bench.model->getNumInputChannels(), batch = 3;
            auto* output = bench.model->forward (
                bench.signal (support::makeNoise<float> (55 * channels * batch), channels, batch));
            // Random factors give each output its own share in the loss. With a plain sum, errors
            // in different outputs could cancel.
            auto* weighting = bench.signal (support::makeNoise<float> (tl_nelements (output), 1, 2), 1, batch);
            auto* loss = tl_sum (bench.ctx, tl_mul (bench.ctx, output, weighting));

            tl_build_forward (bench.forward.get(), loss);
            // The copy is extended with the backward pass, while the original stays as it is and
            // can recompute the loss alone.
            const auto backward = std::make_unique<tl_graph> (*bench.forward);
            tl_build_backward_expand (bench.ctx, bench.forward.get(), backward.get());
            // Gives the gradients their memory, so it must come before the write to loss->grad.
            // That 1 is the derivative of the loss with respect to itself, from which the backward
            // pass starts.
            bench.placeAll (*backward);
            tl_set_f32 (loss->grad, 1);
            bench.backend->graph_compute (backward.get());

            for (auto* parameter : tl_graph_nodes (bench.forward.get()))
            {
                // The test of is_param sits in the loop condition, so nodes that are no parameters
                // are passed over.
                for (int i = 0; parameter->is_param && i < tl_nelements (parameter); ++i)
                {
                    const float gradient = gradients[threads].emplace_back (tl_get_f32_1d (parameter->grad, i));
                    const float value = tl_get_f32_1d (parameter, i), step = 0.004f;
                    // Puts x in place of one weight, runs the forward graph and restores the
                    // weight. The gradients survive this, as they have blocks of their own and are
                    // not in that graph.
                    const auto lossAt = [&] (float x)
                    {
                        tl_set_f32_1d (parameter, i, x);
                        bench.backend->graph_compute (bench.forward.get());
                        tl_set_f32_1d (parameter, i, value);
                        return tl_get_f32_1d (loss, 0);
                    };

                    // The numeric check runs once, on one thread; the four-thread gradients are
                    // held to the same values by the equality below. For x * x at 1 the quotient
                    // is (1.008016 - 0.992016) / 0.008 = 2.
                    if (threads == 1)
                    {
                        ASSERT_NEAR (gradient, (lossAt (value + step) - lossAt (value - step)) / (2 * step), 1e-3)
                            << parameter->name;
                    }
                }
            }
        }

        // Guards against gradients that agree because they are all near zero.
        EXPECT_GT (support::getRms (gradients[1]), 0.02);
        // Exact equality: the split of the work over threads must not change the order in which
        // floats are added.
        EXPECT_EQ (gradients[1], gradients[4]);
    }
}

TEST (TrainWaveNet, TheRuntimePlaysWhatTheTrainerComputes)
{
    constexpr std::size_t length = 24000, settled = 20000;
    ModelBench bench (withImpulseResponses (makeSmallRequest()));

    const auto noise = support::makeNoise<float> (length);
    auto padded = noise;
    // The model gives no output for the first receptiveField() - 1 samples. With that many zeros
    // in front, output t belongs to noise sample t, and the past is silence.
    padded.insert (padded.begin(), bench.model->receptiveField() - 1, 0.0f);
    auto* output = bench.model->forward (bench.signal (padded, 1, 1));
    tl_build_forward (bench.forward.get(), output);
    bench.placeAll (*bench.forward);
    bench.backend->graph_compute (bench.forward.get());

    std::vector<double> played (noise.begin(), noise.end());
    readWaveNetModel (bench.model->toJson())->process (played.data(), played.data(), length, 1, 1, 0);
    // Rules out that two silent signals are compared.
    EXPECT_GT (support::getRms (played), 1e-3);

    // The runtime ends in a second-order Butterworth high-pass at 15 Hz.
    const double k = std::tan (std::numbers::pi * 15 / 48000), a0 = 1 + std::sqrt (2) * k + k * k;
    double w1 = 0, w2 = 0;

    for (std::size_t t = 0; t < length; ++t)
    {
        // The filter keeps its state in w1 and w2, the last two values of w. The output is not
        // divided by a0 until the next line.
        const double w =
            tl_get_f32_1d (output, (int) t) - (2 * (k * k - 1) * w1 + (1 - std::sqrt (2) * k + k * k) * w2) / a0;
        const double filtered = (w - 2 * w1 + w2) / a0;
        // Shifts the state by one sample: w2 takes the old w1, and w1 takes w.
        w2 = std::exchange (w1, w);

        // Sample 20000 is about 0.42 s at 48 kHz, long against the filter's decay of some 15 ms.
        // Whatever the two filters did differently at the start has died out by then.
        if (t >= settled)
        {
            ASSERT_NEAR (played[t], filtered, 2e-6) << t;
        }
    }
}

TEST (TrainWaveNet, ImportsWhatItExportsAndIgnoresExtraWeights)
{
    const ModelBench original (withImpulseResponses (makeSmallRequest()));
    auto document = original.model->toJson();
    EXPECT_EQ (ModelBench (document).model->toJson(), document);

    document["weights"].push_back (9);
    // Each temporary bench lives until the whole expression ends, and weightsOf returns a copy, so
    // nothing refers to freed memory.
    EXPECT_EQ (weightsOf (*ModelBench (document).model), weightsOf (*original.model));
}

TEST (TrainWaveNet, EveryThreadStartsFromTheSameWeights)
{
    std::vector<float> weights;
    // A new thread must get the start of the sequence of draws, whatever earlier tests did on the
    // main thread. The join makes the weights readable here.
    std::thread ([&] { weights = weightsOf (*ModelBench (makeSmallRequest()).model); }).join();
    // A draw r becomes -1 + 2 r / 32767, so the first two weights are about -0.9975 and 0.1272.
    EXPECT_FLOAT_EQ (weights[0], -1 + 2 * 41 / 32767.0f);
    EXPECT_FLOAT_EQ (weights[1], -1 + 2 * 18467 / 32767.0f);
}

TEST (PredefinedConfigs, HaveTheirSizes)
{
    // Number of weights and receptive field for each configuration, in the order of the names.
    const std::pair<std::size_t, int> sizes[] { { 3142, 4093 },  { 3026, 4093 },  { 6728, 4093 },  { 6728, 4093 },
                                                { 14058, 4093 }, { 13802, 4093 }, { 14186, 4220 }, { 15082, 5116 },
                                                { 15434, 8189 }, { 30878, 4093 }, { 33902, 8189 }, { 23658, 10231 } };
    const auto names = getPredefinedConfigNames();
    ASSERT_EQ (names.size(), 14u);

    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const Json request { { "config", getPredefinedConfig (names[i]).toJson() } };

        // The names beyond the table are expected to be refused at construction.
        if (i >= std::size (sizes))
        {
            EXPECT_THROW (TrainingWrapper (request, 8, 1, false), std::runtime_error) << "a pre-IR with two inputs";
            continue;
        }

        TrainingWrapper trainer (request, 8, 1, false);
        EXPECT_EQ (std::pair (weightsOf (trainer.getModel()).size(), trainer.getModel().receptiveField()), sizes[i])
            << names[i];
        EXPECT_TRUE (std::isfinite (trainer.step (1, 1)));
    }

    EXPECT_EQ (getPredefinedConfig ("ewa_deep").toJson(), getPredefinedConfig ("EWA_STANDARD").toJson());
}

TEST (TrainingWrapper, TheGradientScaleChangesOnlyTheLoss)
{
    auto request = makeSmallRequest (2);
    request["weights"] = support::makeNoise<float> (1000, 0.3);
    TrainingWrapper plain (request, 36, 3, false);
    // The scale is a power of two, so multiplying by it changes only the exponent of a float and
    // brings no rounding of its own.
    request["precision"] = { { "gradient_scale", 1024 } };
    TrainingWrapper scaled (request, 36, 3, false);
    fillBatch (plain);
    fillBatch (scaled);

    // Each comparison also advances both trainers by one step. The weights afterwards agree only
    // if the scale is taken out of the gradients before the update.
    for (int t = 1; t <= 3; ++t)
        EXPECT_FLOAT_EQ (1024 * plain.step (t, 1), scaled.step (t, 1));

    EXPECT_LT (support::getLargestDifference (weightsOf (plain.getModel()), weightsOf (scaled.getModel())), 1e-6);
}

TEST (TrainingWrapper, AWholeStepGivesTheWeightsOfItsNodesComputedOneByOne)
{
    // Computing a whole graph, the back end may take some nodes together; one node at a time, it cannot. The model
    // and the batch are the capture's, so that the step's large tensors go the ways that they go in a capture.
    for (const bool portable : { false, true })
    {
        platform::setPortableKernelsOnly (portable);
        nlohmann::json request { { "config", getPredefinedConfig ("EWA_STANDARD_NO_GAIN_RED").toJson() } };
        TrainingWrapper whole (request, 8192, 4, false);
        // Handing over the exported weights makes both trainers start alike.
        request["weights"] = weightsOf (whole.getModel());
        TrainingWrapper plain (request, 8192, 4, false);
        fillBatch (whole);
        fillBatch (plain);

        const auto cpu = tl_backend_cpu_init (4);
        // Copies the list of nodes, not the tensors, so computing this graph still trains the
        // weights of plain.
        const auto graph = std::make_unique<tl_graph> (plain.getBackwardGraph());
        const auto single = std::make_unique<tl_graph>();
        single->n_nodes = 1;

        for (int t = 1; t <= 2; ++t)
        {
            whole.step (t, 1);
            // whole.step sets these for itself. The loop below bypasses plain.step, so the step
            // number has to be put into the graph by hand.
            tl_set_adam_params (graph.get(), TL_ADAM_LEARNING_RATE, 1, TL_ADAM_BETA1, TL_ADAM_BETA2, TL_ADAM_EPS, t, 1);

            // The order of the graph must be kept, since later nodes read what earlier ones wrote.
            for (auto* node : tl_graph_nodes (graph.get()))
            {
                single->nodes[0] = node;
                cpu->graph_compute (single.get());
            }

            EXPECT_EQ (weightsOf (whole.getModel()), weightsOf (plain.getModel()))
                << "step " << t << ", portable " << portable;
        }
    }

    // The loop ends with the portable kernels on, and later tests would inherit that.
    platform::setPortableKernelsOnly (false);
}

/** A digest of the bits of every weight: equal digests mean equal weights, to the last bit. */
std::uint64_t digestOf (const std::vector<float>& weights)
{
    // This is 64-bit FNV-1a, where the product wraps by design. Bytes are taken by shifting,
    // lowest first, so the byte order of the machine does not matter.
    std::uint64_t digest = 0xcbf29ce484222325;

    for (const float weight : weights)
        for (int shift = 0; shift < 32; shift += 8)
            digest = (digest ^ ((std::bit_cast<std::uint32_t> (weight) >> shift) & 0xFF)) * 0x100000001b3;

    return digest;
}

TEST (TrainingWrapper, StepsGiveTheRecordedWeightsOnOneThreadAndOnFour)
{
    // The model and batch of a capture, trained for three steps. The digest was taken from a build whose kernels and
    // graph ran one plain pass per node; any change in the order or kind of arithmetic changes some weight's bits.
    constexpr std::uint64_t recorded = 5437009400350348275;
    nlohmann::json request { { "config", getPredefinedConfig ("EWA_STANDARD_NO_GAIN_RED").toJson() } };
    // Fixed noise as weights keeps the digest independent of how a new model is initialised.
    request["weights"] = support::makeNoise<float> (13802, 0.3);

    for (const int threads : { 1, 4 })
    {
        // A new trainer for each thread count, so that both runs start from the same weights and
        // moments.
        TrainingWrapper trainer (request, 8192, 4, false);
        fillBatch (trainer);
        // The trainer's graph runs on a backend made here, as that is how the number of threads is
        // chosen.
        const auto cpu = tl_backend_cpu_init (threads);
        const auto graph = std::make_unique<tl_graph> (trainer.getBackwardGraph());

        for (int t = 1; t <= 3; ++t)
        {
            tl_set_adam_params (graph.get(), TL_ADAM_LEARNING_RATE, 1, TL_ADAM_BETA1, TL_ADAM_BETA2, TL_ADAM_EPS, t, 1);
            cpu->graph_compute (graph.get());
        }

        const auto weights = weightsOf (trainer.getModel());
        support::keepRender (std::to_string (threads) + " threads", { weights });
        EXPECT_EQ (digestOf (weights), recorded) << threads << " threads";
    }
}

TEST (TrainingWrapper, AskingForAGpuTrainsWhetherOrNotThereIsOne)
{
    auto request = makeSmallRequest();
    request["weights"] = support::makeNoise<float> (1000, 0.3);
    // The second trainer may end up on either back end. The losses are compared with a tolerance,
    // since a GPU need not round as the CPU does.
    TrainingWrapper onCpu (request, 64, 2, false), onEither (request, 64, 2, true);
    fillBatch (onCpu);
    fillBatch (onEither);

    for (int t = 1; t <= 2; ++t)
        EXPECT_NEAR (onEither.step (t, 1), onCpu.step (t, 1), 1e-4);
}

TEST (TrainingWrapper, ResumesFromStoredMoments)
{
    auto request = makeSmallRequest();
    request["optimizer_data"] = std::vector<float> (2000, 1e6f);
    TrainingWrapper trainer (request, 8, 1, false);

    // Moments this large drown the gradient: m = 0.9e6 and v = 0.999e6 at the first step.
    const float before = weightsOf (trainer.getModel())[0];
    trainer.step (1, 1);
    // Adam's correction at step 1 divides m by 0.1 and v by 0.001, giving 9e6 and 0.999e9. 0.04 *
    // 0.9e6 is the same as 0.004 * 9e6, so the weight moves by about 1.14, far more than from
    // empty moments.
    EXPECT_NEAR (before - weightsOf (trainer.getModel())[0], 0.04 * 0.9e6 / std::sqrt (0.999e9), 1e-3);
}

TEST (TrainingWrapper, TheDeepestAllowedModelsFit)
{
    constexpr int stages = ModelConfig::mostStages;
    // Counting one stage for an array and one for each entry of its list, this makes 1 + (stages -
    // 1). The other case reaches the same limit with stages / 2 arrays of two stages each.
    const std::vector oneLongArray { support::makeLayerArray (1, 1, 5, 1, 2, std::vector (stages - 1, 3), true) };
    const std::vector manyArrays (stages / 2, support::makeLayerArray (1, 1, 1, 1, 2, { 3 }, true));

    for (const auto& layers : { oneLongArray, manyArrays })
    {
        for (const int length : { 4, 256 })
        {
            auto request = withImpulseResponses (makeSmallRequest());
            request["config"]["layers"] = layers;
            // A finite loss after one step shows that the graph could be built, placed and
            // computed at this depth.
            EXPECT_TRUE (std::isfinite (TrainingWrapper (request, length, 16, false).step (1, 1)));
        }
    }
}
