/*
 * Computes a graph in a single submission. For each node the selector names the passes; the
 * encoder fills the node's parameter block in host memory, binds its tensors and records the
 * passes. Only after the last node are the parameter blocks written to the device and the commands
 * queued, and then the call waits until the device is idle. Nodes without passes are skipped but
 * keep their index, which also numbers the parameter slots.
 */
#include "ml_lib/tensor/gpu/GraphCompute.h"

#include "ml_lib/tensor/gpu/Buffers.h"
#include "ml_lib/tensor/gpu/Log.h"

#include <algorithm>

using namespace webgpu;

namespace
{
TensorDimensionParam describe (const tl_tensor* t)
{
    // An absent tensor keeps the default shape. Strides are given in elements, not bytes: for
    // floats, an nb of 4 and 400 becomes 1 and 100.
    TensorDimensionParam shape;

    for (int i = 0; t != nullptr && i < TL_MAX_DIMS; ++i)
    {
        shape.ne[i] = static_cast<std::int32_t> (t->ne[i]);
        shape.nb[i] = static_cast<std::uint32_t> (t->nb[i] / tl_element_size (t));
    }

    return shape;
}

void fillParameters (TensorDimensionParams& block, const tl_tensor* dst)
{
    // The shapes lie in the block under the same indices as the bindings of their tensors.
    std::ranges::transform (dst->src, block.tensor_dimension_params, describe);
    block.tensor_dimension_params[TL_GPU_DST_BINDING_INDEX] = describe (dst);
    std::ranges::copy (dst->op_params, block.params);
}

bool overlap (const BindGroupEntry& a, const BindGroupEntry& b)
{
    // The ranges are half open, so neighbours do not overlap: with offsets 0 and 256 and sizes of
    // 256, the test 256 < 0 + 256 fails.
    return a.buffer == b.buffer && a.offset < b.offset + b.size && b.offset < a.offset + a.size;
}

[[noreturn]] void refuse (int index, const tl_tensor* dst, const char* refusal)
{
    constexpr auto function = "tl_gpu_graph_compute";
    const auto* name = tl_op_name (dst->op);

    // An unary function without a kernel is logged as a warning only, yet the assertion below
    // fails for it as well.
    if (refusal == TL_GPU_NOT_IMPLEMENTED && dst->op == TL_OP_UNARY)
        tl_gpu_log (TL_LOG_LEVEL_WARN, "%s: node %3d, op = %8s not implemented\n", function, index, name);
    else if (refusal == TL_GPU_NOT_IMPLEMENTED)
        tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: node %3d, op = %8s not implemented\n", function, index, name);

    tl_assert_failed (__FILE__, __LINE__, refusal);
}

/** Records a pass for each kernel. Each pass sees what those before it wrote, which orders the graph. */
class GraphEncoder
{
public:
    explicit GraphEncoder (tl_gpu_context* context) : ctx (context) {}

    void add (int index, const tl_tensor* dst, const std::vector<tl_gpu_pass>& passes)
    {
        // The index must be below TL_MAX_NODES, the length of this array. The device does not see
        // the block until submit.
        fillParameters (ctx->tensor_dimension_operation_params_host[index], dst);
        const auto bindGroup = bind (index, dst);

        for (const auto& pass : passes)
            record ("compute_pass_" + std::to_string (index), pass, bindGroup);
    }

    void submit (int numNodes)
    {
        // One write carries the slots of all nodes. It is queued before the commands, which
        // therefore read the new parameters.
        api.queueWriteBuffer (ctx->queue.get(), ctx->tensor_dimension_operation_params.get(), 0,
                              ctx->tensor_dimension_operation_params_host.data(), numNodes * TL_GPU_PARAMS_SLOT_SIZE);
        ctx->submit (encoder, "command_buffer");
    }

private:
    Owned bind (int index, const tl_tensor* dst)
    {
        auto& entries = ctx->bind_group_entries;
        entries[TL_GPU_PARAMS_BINDING_INDEX].offset = index * TL_GPU_PARAMS_SLOT_SIZE;
        entries[TL_GPU_DST_BINDING_INDEX] = tl_gpu_locate (ctx, dst);

        // The order must ascend, because locateSource compares a source with the entries already
        // set for lower indices.
        for (int k = 0; k < TL_MAX_SRC; ++k)
            entries[k] = locateSource (dst, k);

        for (std::uint32_t i = 0; i < entries.size(); ++i)
            entries[i].binding = i;

        const auto label = "bind_group_" + std::to_string (index);
        const BindGroupDescriptor descriptor { .label = Text (label),
                                               .layout = ctx->bind_group_layout.get(),
                                               .entryCount = entries.size(),
                                               .entries = entries.data() };
        auto bind_group = own (api.deviceCreateBindGroup (ctx->device.get(), &descriptor), api.bindGroupRelease);
        TL_ASSERT (bind_group);
        return bind_group;
    }

    // All bindings are writable, and so none may overlap another. A kernel that works in place reads its destination.
    BindGroupEntry locateSource (const tl_tensor* dst, int k)
    {
        const auto* source = dst->src[k];

        // The destination's memory may be bound only once, so a source that starts at the same
        // address gives way to the placeholder.
        if (source == nullptr || source->data == dst->data)
            return { .buffer = ctx->placeholder_buffer[k].get(), .size = PLACEHOLDER_BUFFER_SIZE };

        const auto place = tl_gpu_locate (ctx, source);
        // When sources 0 and 1 are the same tensor, source 0 is bound where it lies, and source 1
        // finds it among the earlier entries and gets a copy.
        const auto earlier = std::span (ctx->bind_group_entries).first (k);
        const bool isBound = std::ranges::any_of (earlier, [&] (const auto& other) { return overlap (place, other); });
        return isBound ? copyOf (place, k) : place;
    }

    // Commands run in order, so one copy buffer serves the same binding of every node.
    BindGroupEntry copyOf (const BindGroupEntry& place, int k)
    {
        auto& copy = ctx->source_copies[k];

        if (copy.size < place.size)
        {
            outgrown.push_back (std::move (copy.buffer)); // until the commands that use it are submitted
            copy.buffer = ctx->create_buffer ("source_copy", Usage::storage | Usage::copyDestination, place.size);
            copy.size = place.size;
        }

        // Recorded even when the buffer did not grow, since an earlier node may have written new
        // values to the source. bind runs before the node's passes begin, so the copy lies outside
        // a pass, as WebGPU requires.
        api.commandEncoderCopyBufferToBuffer (encoder.get(), place.buffer, place.offset, copy.buffer.get(), 0,
                                              place.size);
        return { .buffer = copy.buffer.get(), .size = place.size };
    }

    void record (std::string_view label, const tl_gpu_pass& pass, const Owned& bindGroup)
    {
        const ComputePassDescriptor descriptor { .label = label };
        const auto compute_pass_encoder =
            own (api.commandEncoderBeginComputePass (encoder.get(), &descriptor), api.computePassEncoderRelease);
        TL_ASSERT (compute_pass_encoder);

        auto* commands = compute_pass_encoder.get();
        // The default selector refuses counts above 65535, so narrowing them from 64 bits keeps
        // their value.
        const auto groups = [&] (int dimension) { return static_cast<std::uint32_t> (pass.workgroups[dimension]); };

        api.computePassEncoderSetPipeline (commands, ctx->pipelines[pass.kernel.index].pipeline.get());
        api.computePassEncoderSetBindGroup (commands, 0, bindGroup.get(), 0, nullptr);
        api.computePassEncoderDispatchWorkgroups (commands, groups (0), groups (1), groups (2));
        api.computePassEncoderEnd (commands);
    }

    // The order of these members matters, as api and encoder are initialised from ctx.
    tl_gpu_context* const ctx;
    const Library& api = *ctx->api;
    const Owned encoder = ctx->create_encoder ("tl_command_encoder");
    std::vector<Owned> outgrown;
};
} // namespace

void tl_gpu_graph_compute (tl_gpu_context* ctx, const tl_graph* graph, tl_gpu_selector* select)
{
    GraphEncoder encoder (ctx);

    for (int i = 0; i < graph->n_nodes; ++i)
    {
        const auto* dst = graph->nodes[i];
        TL_ASSERT (dst);
        const auto selection = select (dst);

        if (selection.refusal != nullptr)
            refuse (i, dst, selection.refusal);

        if (! selection.passes.empty())
            encoder.add (i, dst, selection.passes);
    }

    encoder.submit (graph->n_nodes);
    ctx->wait_until_idle();
}
