#pragma once

#include "ml_lib/tensor/backend/Allocator.h"
#include "ml_lib/tensor/tl.h"

#include <string>

/** What the tensors of a model are made of, who owns them and where they are placed. */
struct TensorSource
{
    tl_type type;
    tl_context* context;
    tl_allocator* allocator;
};

/** A placed tensor of values drawn evenly from [lo, hi]; a measuring allocator leaves it unfilled. Each thread has
    its own sequence, which is the same in every process and on every system. */
tl_tensor* newRandomTensor (const TensorSource& source, std::array<std::int64_t, 3> shape, float lo, float hi);

/** One trainable convolution, with random initial weights. Its tensors belong to the context. */
class TrainConv1d
{
public:
    struct Shape
    {
        std::size_t inputChannels = 1, outputChannels = 1, kernelSize = 1;
        int dilation = 1;
        bool hasBias = false;
    };

    struct Options
    {
        tl_tensor* injected = nullptr;
        bool applyTanh = false;
        std::int64_t outputLength = -1; ///< all complete samples
    };

    TrainConv1d (const TensorSource& source, const Shape& shape, const std::string& name);

    /** Records one node. */
    tl_tensor* forward (tl_tensor* signal, const Options& options) const;
    tl_tensor* forward (tl_tensor* signal) const { return forward (signal, {}); }

    /** The filter, and the bias if there is one. */
    void listTensors (std::vector<tl_tensor*>& tensors) const;

    /** By how many samples the output is shorter than the input. */
    int getSpan() const { return static_cast<int> (filter->ne[2] - 1) * dilation; }

private:
    tl_context* context;
    int dilation;
    tl_tensor* filter = nullptr;
    tl_tensor* bias = nullptr;
};
