/*
 * Puts the graph planner and executor behind the backend interface, for tensors in host memory. A
 * graph is either prepared once and computed repeatedly, or planned and computed in one call. Both
 * paths go through makePlan, which lends the plan a work buffer and the backend's single worker
 * pool.
 */
#include "ml_lib/tensor/cpu/CpuBackend.h"

#include "ml_lib/tensor/cpu/WorkerPool.h"

namespace
{
// Its plan points into work and at the backend's pool, so the backend must outlive it.
struct tl_backend_cpu_plan final : tl_backend_graph_plan
{
    tl_plan plan;
    tl_graph graph;
    std::vector<std::byte> work;
};

class CpuBackend final : public tl_backend
{
public:
    explicit CpuBackend (int threads) : n_threads (threads > 0 ? threads : TL_DEFAULT_N_THREADS), workers (n_threads) {}

    const char* get_name() const override { return "CPU"; }
    std::size_t get_alignment() const override { return TL_HOST_BUFFER_ALIGNMENT; }
    bool supports_op (const tl_tensor*) const override { return true; }

    std::unique_ptr<tl_backend_buffer> alloc_buffer (std::size_t size) override
    {
        return tl_new_host_buffer (this, size);
    }

    void set_tensor_async (tl_tensor* tensor, const void* data, std::size_t offset, std::size_t size) override
    {
        tl_write_host_data (tensor, data, offset, size);
    }

    void get_tensor_async (const tl_tensor* tensor, void* data, std::size_t offset, std::size_t size) override
    {
        tl_read_host_data (tensor, data, offset, size);
    }

    void cpy_tensor_from (tl_tensor* src, tl_tensor* dst) override
    {
        tl_backend_tensor_get (src, dst->data, 0, tl_nbytes (src));
    }

    void cpy_tensor_to (tl_tensor* src, tl_tensor* dst) override
    {
        tl_backend_tensor_set_async (dst, src->data, 0, tl_nbytes (src));
    }

    std::unique_ptr<tl_backend_graph_plan> graph_plan_create (const tl_graph* graph) override
    {
        auto prepared = std::make_unique<tl_backend_cpu_plan>();
        prepared->graph = *graph;
        prepared->plan = makePlan (graph, prepared->work);
        return prepared;
    }

    void graph_plan_compute (tl_backend_graph_plan* plan) override
    {
        // The cast is unchecked: the plan must come from this class's graph_plan_create.
        auto* prepared = static_cast<tl_backend_cpu_plan*> (plan);
        tl_graph_compute (&prepared->graph, &prepared->plan);
    }

    void graph_compute (tl_graph* graph) override
    {
        // Successive calls reuse work_data, so they must not overlap.
        const auto plan = makePlan (graph, work_data);
        tl_graph_compute (graph, &plan);
    }

private:
    tl_plan makePlan (const tl_graph* graph, std::vector<std::byte>& work)
    {
        auto plan = tl_graph_plan (graph, n_threads);

        // Only ever grows: after a plan of 4096 bytes, one of 1024 keeps the larger buffer.
        // Growing may move the storage, so the pointer is taken afterwards.
        if (work.size() < plan.work_size)
            work.resize (plan.work_size);

        plan.work_data = work.data();
        plan.workers = &workers;
        return plan;
    }

    // Declared before workers, whose constructor reads it: members are initialised in declaration
    // order.
    int n_threads;
    tl_worker_pool workers;
    std::vector<std::byte> work_data;
};
} // namespace

std::unique_ptr<tl_backend> tl_backend_cpu_init (int n_threads)
{
    return std::make_unique<CpuBackend> (n_threads);
}
