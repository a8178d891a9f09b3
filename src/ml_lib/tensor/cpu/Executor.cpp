#include "ml_lib/tensor/cpu/Executor.h"

#include "ml_lib/tensor/cpu/OperatorTable.h"
#include "ml_lib/tensor/cpu/WorkerPool.h"
#include "ml_lib/tensor/cpu/training/TrainingKernels.h"

#include <algorithm>
#include <optional>

namespace
{
void computeNode (tl_tensor* node, int numTasks, const tl_plan& plan, tl_worker_pool& workers,
                  tl_tensor* biasGradient = nullptr)
{
    const auto runPass = [&] (tl_task_type pass, int task)
    {
        const tl_compute_params params { pass, task, numTasks, plan.work_size, plan.work_data };

        if (biasGradient != nullptr && pass == TL_TASK_COMPUTE)
            tl_kernels::combineWithBiasGradient (params, node, biasGradient);
        else
            tl_compute_forward (&params, node);
    };

    runPass (TL_TASK_INIT, 0);

    if (numTasks > 1)
        workers.run (numTasks, [&runPass] (int task) { runPass (TL_TASK_COMPUTE, task); });
    else
        runPass (TL_TASK_COMPUTE, 0);

    runPass (TL_TASK_FINALIZE, 0);
}

void tl_graph_compute_perf_stats_node (tl_tensor* node)
{
    ++node->perf_runs;
}

struct ByteRange
{
    bool overlaps (const ByteRange& other) const { return begin < other.end && other.begin < end; }

    const std::byte *begin, *end;
};

ByteRange bytesOf (const tl_tensor* t)
{
    const auto* data = static_cast<const std::byte*> (t->data);
    return { data, data + tl_nbytes (t) };
}

bool writesItsData (const tl_tensor* node)
{
    switch (node->op)
    {
        case TL_OP_NONE:
        case TL_OP_RESHAPE:
        case TL_OP_VIEW:
        case TL_OP_PERMUTE:
        case TL_OP_TRANSPOSE: return false;
        default: return true;
    }
}

/** Whether the bias gradient of the node at first, found at last, can be computed with that node: nothing in between
    touches where the gradient goes, nor changes what it sums. */
bool canComputeEarly (const tl_graph& graph, int first, int last)
{
    const auto *node = graph.nodes[first], *biasGradient = graph.nodes[last];

    if (node->data == nullptr || biasGradient->data == nullptr
        || ! tl_kernels::canCombineWithBiasGradient (node, biasGradient))
        return false;

    const auto result = bytesOf (biasGradient), summed = bytesOf (node);

    for (int i = first; i < last; ++i)
    {
        const auto* between = graph.nodes[i];

        if (between->data != nullptr
            && (bytesOf (between).overlaps (result)
                || (i > first && writesItsData (between) && bytesOf (between).overlaps (summed))))
            return false;

        for (const auto* source : between->src)
            if (source != nullptr && source->data != nullptr && bytesOf (source).overlaps (result))
                return false;
    }

    return true;
}

/** For each node, the node that one pass computes with it, or -1. The pairs depend on where the tensors lie, which a
    plan does not know. */
std::array<int, TL_MAX_NODES> findPairs (const tl_graph& graph)
{
    std::array<int, TL_MAX_NODES> partners;
    partners.fill (-1);

    for (int last = 0; last < graph.n_nodes; ++last)
    {
        if (graph.nodes[last]->op != TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS)
            continue;

        for (int first = last - 1; first >= 0; --first)
        {
            if (graph.nodes[first] != graph.nodes[last]->src[0])
                continue;

            if (partners[first] < 0 && canComputeEarly (graph, first, last))
            {
                partners[first] = last;
                partners[last] = first;
            }

            break;
        }
    }

    return partners;
}
} // namespace

tl_plan tl_graph_plan (const tl_graph* graph, int n_threads)
{
    tl_plan plan;
    plan.n_threads = n_threads > 0 ? n_threads : TL_DEFAULT_N_THREADS;

    for (int i = 0; i < graph->n_nodes; ++i)
    {
        const auto* node = graph->nodes[i];
        const auto& traits = tl_get_op_traits (node->op);
        plan.n_tasks[i] = traits.count_tasks (node, plan.n_threads);

        if (traits.work_size != nullptr)
            plan.work_size = std::max (plan.work_size, traits.work_size (node, plan.n_tasks[i]));
    }

    if (plan.work_size > 0)
        plan.work_size += CACHE_LINE_SIZE * (plan.n_threads - 1); // between the slices of the tasks

    return plan;
}

int tl_graph_compute (tl_graph* graph, const tl_plan* plan)
{
    TL_ASSERT (plan);
    TL_ASSERT (plan->n_threads > 0);

    if (plan->work_size > 0)
        TL_ASSERT (plan->work_data);

    for (int i = 0; i < graph->n_nodes; ++i)
        if (graph->nodes[i]->op != TL_OP_NONE)
            TL_ASSERT (plan->n_tasks[i] > 0);

    std::optional<tl_worker_pool> ownWorkers;
    auto& workers = plan->workers != nullptr ? *plan->workers : ownWorkers.emplace (plan->n_threads);
    ++graph->perf_runs;

    // A bias gradient is summed while the tensor that it sums is made, rather than read again from memory later.
    const auto partners = findPairs (*graph);

    for (int i = 0; i < graph->n_nodes; ++i)
    {
        if (plan->abort_callback != nullptr && plan->abort_callback (plan->abort_callback_data))
            return TL_EXIT_ABORTED;

        if (partners[i] > i)
            computeNode (graph->nodes[i], plan->n_tasks[i], *plan, workers, graph->nodes[partners[i]]);
        else if (partners[i] < 0)
            computeNode (graph->nodes[i], plan->n_tasks[i], *plan, workers);

        tl_graph_compute_perf_stats_node (graph->nodes[i]);
    }

    return TL_EXIT_SUCCESS;
}
