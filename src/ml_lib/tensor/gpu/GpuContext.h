#pragma once

#include "ml_lib/tensor/gpu/GpuBackend.h"
#include "ml_lib/tensor/gpu/ParameterBlock.h"
#include "ml_lib/tensor/gpu/WebGpuLibrary.h"

#include <string>
#include <vector>

/** A registered host block, or one view of a block that was split, and the device's copy of it. */
struct tl_gpu_buffer
{
    const char* name; ///< the caller's, which must outlive the context
    std::byte* data;
    std::uint64_t size;
    webgpu::Owned gpu_buffer;
};

struct tl_gpu_pipeline
{
    webgpu::Owned shader_module, pipeline;
};

/** A device with every kernel built for it. For one thread at a time; the library calls back on that thread. */
struct tl_gpu_context
{
    webgpu::Owned create_buffer (std::string_view label, std::uint64_t usage, std::uint64_t size) const;
    webgpu::Owned create_encoder (std::string_view label) const;

    /** Finishes an encoder and queues its commands. */
    void submit (const webgpu::Owned& encoder, std::string_view label);

    /** Waits for the commands that write to a staging buffer, and copies from it. The buffer is destroyed after,
        unless it is kept for another time. */
    void read (const webgpu::Owned& staging, void* destination, std::uint64_t size, bool keep = false);

    /** Waits for all that has been queued. */
    void wait_until_idle();

    /** Throws what the device has reported since the last time, as all three above do. */
    void throw_if_failed();

    // Callbacks write these until the last object is gone, and members are released from the last to the first.
    std::string error;
    bool buffer_map_done = false;
    mutable std::uint64_t buffers_created = 0; ///< by create_buffer, over the context's life

    std::unique_ptr<webgpu::Library> api;
    webgpu::Owned instance, adapter, device, queue;
    webgpu::Limits limits;

    webgpu::Owned tensor_dimension_operation_params;
    std::array<webgpu::Owned, TL_MAX_SRC> placeholder_buffer;

    /** Where a source that overlaps another binding of its node is copied, one for each binding. Each grows to the
        largest such source and is kept, so that a graph computed again allocates nothing. */
    struct source_copy
    {
        webgpu::Owned buffer;
        std::uint64_t size = 0;
    };

    std::array<source_copy, TL_MAX_SRC> source_copies;
    webgpu::Owned wait_marker; ///< mapped to wait for the device
    webgpu::Owned bind_group_layout, pipeline_layout;
    std::vector<tl_gpu_pipeline> pipelines; ///< in the order of TL_GPU_KERNELS

    std::array<TensorDimensionParams, TL_MAX_NODES> tensor_dimension_operation_params_host;
    std::array<webgpu::BindGroupEntry, TL_GPU_PARAMS_BINDING_INDEX + 1> bind_group_entries;
    std::vector<tl_gpu_buffer> buffers; ///< in the order of registration
};

void tl_gpu_free (tl_gpu_context* ctx);

struct tl_gpu_context_deleter
{
    void operator() (tl_gpu_context* ctx) const { tl_gpu_free (ctx); }
};

using tl_gpu_context_ptr = std::unique_ptr<tl_gpu_context, tl_gpu_context_deleter>;

/** Null, with the reason in the log, when any step fails. */
tl_gpu_context_ptr tl_gpu_init();
