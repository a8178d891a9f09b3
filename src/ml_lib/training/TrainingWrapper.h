#pragma once

#include "ml_lib/training/model/TrainWaveNet.h"

/** A model with all that it takes to train it: one graph that computes the loss of a batch, every gradient and the
    Adam updates. All memory is allocated at construction. For one thread at a time.
*/
class TrainingWrapper
{
public:
    /** The request has a "config", and may have "weights", "precision" and "optimizer_data". Throws a std::exception
        for one that cannot be trained. Where no GPU can be used, the CPU takes over. */
    TrainingWrapper (const nlohmann::json& request, std::int64_t segmentLength, std::int64_t batchSize, bool useGpu);

    /** [segment length + receptive field - 1, channels, batch] and [segment length, 1, batch], to fill before a step.
     */
    tl_tensor* getInput() const { return input; }
    tl_tensor* getTarget() const { return target; }

    /** Update number t, counted from 1, at the initial learning rate times a factor. Returns the mean squared error
        before the update, times the gradient scale. */
    float step (std::int64_t t, float learningRateFactor);

    /** Brings the weights from a GPU to the model. */
    void readBackWeights();

    const TrainWaveNet& getModel() const { return *model; }
    const tl_graph& getBackwardGraph() const { return *backwardGraph; }
    const tl_backend& getComputeBackend() const { return *computeBackend; }
    float getGradientScale() const { return gradientScale; }

private:
    struct Arena
    {
        const char* name;
        std::unique_ptr<tl_backend_buffer> buffer;
        std::unique_ptr<tl_allocator> allocator;
    };

    void readPrecision (const nlohmann::json& request);
    void openGpuBackend();
    void fallBackToCpu();
    void allocate (Arena& arena, std::size_t size);
    tl_tensor* placeFixed (tl_tensor* tensor);
    void createBatchTensors (std::int64_t segmentLength, std::int64_t batchSize);
    void buildGraphs (tl_allocator* allocator);
    void placeConstants();
    void restoreOptimizer (std::span<const float> values);
    bool backendSupportsModel() const;
    void handOverToBackend();

    tl_type type = TL_TYPE_F32;
    float gradientScale = 1;

    tl_context_ptr context;
    std::unique_ptr<tl_backend> cpuBackend, gpuBackend;
    tl_backend* computeBackend = nullptr;
    Arena fixed { "mBuffFixed" }, net { "mBuffNet" }, graph { "mBuffGraph" };

    std::unique_ptr<TrainWaveNet> model;
    tl_tensor *input = nullptr, *target = nullptr, *lossScale = nullptr, *loss = nullptr;
    std::unique_ptr<tl_graph> forwardGraph, backwardGraph;
};
