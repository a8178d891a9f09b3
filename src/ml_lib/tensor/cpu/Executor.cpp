#include "ml_lib/tensor/cpu/Executor.h"

#include "ml_lib/tensor/cpu/OperatorTable.h"
#include "ml_lib/tensor/cpu/WorkerPool.h"

#include <algorithm>
#include <optional>

namespace
{
void computeNode (tl_tensor* node, int numTasks, const tl_plan& plan, tl_worker_pool& workers)
{
    const auto runPass = [&] (tl_task_type pass, int task)
    {
        const tl_compute_params params { pass, task, numTasks, plan.work_size, plan.work_data };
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

    for (int i = 0; i < graph->n_nodes; ++i)
    {
        if (plan->abort_callback != nullptr && plan->abort_callback (plan->abort_callback_data))
            return TL_EXIT_ABORTED;

        computeNode (graph->nodes[i], plan->n_tasks[i], *plan, workers);
        tl_graph_compute_perf_stats_node (graph->nodes[i]);
    }

    return TL_EXIT_SUCCESS;
}
