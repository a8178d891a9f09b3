/*
 * Wraps one GPU context as a tl_backend and forwards calls to it. Host blocks are registered with
 * add_buffer, tensors are uploaded to the device, graphs are computed there, and results are
 * downloaded again. The back end owns the context, so its destruction ends in tl_gpu_free.
 */
#include "ml_lib/tensor/gpu/GpuBackend.h"

#include "ml_lib/tensor/gpu/Buffers.h"
#include "ml_lib/tensor/gpu/GraphCompute.h"

tl_gpu_settings tl_gpu_current_settings;

namespace
{
class GpuBackend final : public tl_backend
{
public:
    explicit GpuBackend (tl_gpu_context_ptr newContext) : context (std::move (newContext)) {}

    const char* get_name() const override { return "WebGPU"; }
    std::size_t get_alignment() const override { return alignment; }
    // The same selector is the default of tl_gpu_graph_compute, so a node that is accepted here is
    // not refused there.
    bool supports_op (const tl_tensor* node) const override { return tl_gpu_select_kernels (node).refusal == nullptr; }
    void graph_compute (tl_graph* graph) override { tl_gpu_graph_compute (context.get(), graph); }

    void set_tensor_async (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size) override
    {
        // Neither this nor get_tensor_async uses the context; exchanging a tensor with the device
        // is left to upload_tensor and download_tensor.
        tl_write_host_data (tensor, data, offset, size, this);
    }

    void get_tensor_async (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size) override
    {
        tl_read_host_data (tensor, data, offset, size, this);
    }

    void upload_tensor (tl_tensor* tensor) override { tl_gpu_set_tensor (context.get(), tensor); }
    void download_tensor (tl_tensor* tensor) override { tl_command_encoder_get_tensor (context.get(), tensor); }
    void read_back_buffer (const char* name) override { tl_command_encoder_read_back_buffer (context.get(), name); }

    bool add_buffer (const char* name, void* data, std::size_t size, std::size_t largestTensor) override
    {
        return tl_gpu_add_buffer (context.get(), name, data, size, largestTensor);
    }

    // Host memory comes from the CPU back end, and graphs are computed without a plan.
    std::unique_ptr<tl_backend_buffer> alloc_buffer (std::size_t) override { TL_UNSUPPORTED(); }
    void cpy_tensor_from (tl_tensor*, tl_tensor*) override { TL_UNSUPPORTED(); }
    void cpy_tensor_to (tl_tensor*, tl_tensor*) override { TL_UNSUPPORTED(); }
    std::unique_ptr<tl_backend_graph_plan> graph_plan_create (const tl_graph*) override { TL_UNSUPPORTED(); }
    void graph_plan_compute (tl_backend_graph_plan*) override { TL_UNSUPPORTED(); }

private:
    static constexpr std::size_t alignment = 32;

    tl_gpu_context_ptr context;
};
} // namespace

std::unique_ptr<tl_backend> tl_backend_gpu_init()
{
    // The reason for a null context is already in the log, so it simply becomes a null back end.
    auto context = tl_gpu_init();
    return context != nullptr ? std::make_unique<GpuBackend> (std::move (context)) : nullptr;
}
