// The GPU is tried on a device in software, through a WebGPU library that exists here for Linux alone.
#ifndef _WIN32
#include "SmallRequest.h"

#include "ml_lib/training/TrainingWrapper.h"
#include "support/SoftwareGpu.h"

#include <gtest/gtest.h>

namespace
{
struct Outcome
{
    std::string backend;
    std::vector<float> losses, weights;
};

/** Some steps towards tanh (3 x), always from the same weights. */
Outcome train (nlohmann::json request, bool useGpu, int steps)
{
    constexpr int segmentLength = 128, batchSize = 2;
    // More weights than the small model needs; the surplus is ignored.
    request["weights"] = support::makeNoise<float> (1000, 0.3);
    TrainingWrapper trainer (request, segmentLength, batchSize, useGpu);

    const auto *input = trainer.getInput(), *target = trainer.getTarget();
    const auto noise = support::makeNoise<float> (tl_nelements (input), 0.8);
    // The input begins with samples that only serve as the past of the first output. Target sample
    // t therefore belongs to input sample history + t.
    const auto history = static_cast<int> (input->ne[0]) - segmentLength;

    for (int i = 0; i < std::ssize (noise); ++i)
        tl_set_f32_1d (input, i, noise[i]);

    for (int item = 0; item < batchSize; ++item)
        for (int t = 0; t < segmentLength; ++t)
            tl_set_f32_nd (target, t, 0, item, 0, std::tanh (3 * tl_get_f32_nd (input, history + t, 0, item, 0)));

    Outcome outcome { trainer.getComputeBackend().get_name() };

    // step returns the loss times the gradient scale. Dividing makes runs with different scales
    // comparable.
    for (int t = 1; t <= steps; ++t)
        outcome.losses.push_back (trainer.step (t, 1) / trainer.getGradientScale());

    // Must come before the export, which otherwise would not see the trained weights of a GPU run.
    trainer.readBackWeights();
    trainer.getModel().exportWeights (outcome.weights);
    return outcome;
}

struct GpuTraining : testing::Test
{
    // Being a member of the fixture, the device exists before a test's first trainer and outlasts
    // its last.
    support::SoftwareGpu softwareGpu;
    nlohmann::json request = makeSmallRequest();
};
} // namespace

TEST_F (GpuTraining, GivesTheCpusWeightsAlsoWhenTheGraphIsSplitOverSeveralBuffers)
{
    request["config"]["pre_ir_size"] = 4;
    request["config"]["post_ir_size"] = 3;
    const auto onCpu = train (request, false, 4);

    // The same CPU run is the reference for both limits, 256 MiB and 32 KiB; the small one forces
    // the split.
    for (const std::uint64_t largestBuffer : { 1 << 28, 1 << 15 })
    {
        tl_gpu_current_settings.max_buffer_size = largestBuffer;
        const auto onGpu = train (request, true, 4);

        // Without this check a silent fall back to the CPU would pass, as it would give matching
        // numbers.
        EXPECT_EQ (onGpu.backend, "WebGPU");
        EXPECT_LT (support::getLargestDifference (onGpu.losses, onCpu.losses), 1e-4);
        EXPECT_LT (support::getLargestDifference (onGpu.weights, onCpu.weights), 1e-4);
    }
}

TEST_F (GpuTraining, LowPrecisionLearnsAsFullPrecisionDoes)
{
    const auto full = train (request, false, 100);
    request["precision"] = { { "low", true }, { "gradient_scale", 64 } };
    const auto low = train (request, true, 100);

    // Closeness alone would also hold if neither run learned, so the loss has to halve as well.
    EXPECT_LT (low.losses.back(), low.losses.front() / 2);
    EXPECT_LT (support::getLargestDifference (low.losses, full.losses), 0.02);
}

TEST_F (GpuTraining, AModelThatHasNoKernelGoesToTheCpuAndOneThatDoesNotFitIsRefused)
{
    auto oneTap = request;
    oneTap["config"]["layers"][0]["kernel_size"] = 1;
    EXPECT_EQ (train (oneTap, true, 1).backend, "CPU");

    // With 8 KiB per buffer the request must end in an exception, unlike the missing kernel above,
    // which changes the back end.
    tl_gpu_current_settings.max_buffer_size = 1 << 13;
    EXPECT_THROW (train (request, true, 1), std::runtime_error);
}
#endif
