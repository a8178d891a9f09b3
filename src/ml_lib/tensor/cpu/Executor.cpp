#include "ml_lib/tensor/cpu/Executor.h"

#include "ml_lib/tensor/cpu/OperatorTable.h"
#include "ml_lib/tensor/cpu/WorkerPool.h"
#include "ml_lib/tensor/cpu/training/SmallConvolution.h"
#include "ml_lib/tensor/cpu/training/TrainingKernels.h"
#include "ml_lib/tensor/ops/Arithmetic.h"
#include "ml_lib/tensor/ops/Training.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace
{
/** How the executor computes a node. Some nodes are computed with another in one pass: the other is then skipped. */
struct Step
{
    enum class Way
    {
        alone,
        skipped,
        withBiasGradient, ///< and the bias gradient that sums it, a later node
        convolving,       ///< a convolution that sums its injected signal itself from the sources of a skipped mix,
                          ///< or leaves the later sum of its last samples and another tensor's, or both
        adding            ///< a sum whose one term, the skipped input gradient, adds the other as it is stored
    };

    Way way = Way::alone;
    tl_tensor* partner = nullptr; ///< the bias gradient, the mix (if any) or the input gradient
    tl_kernels::AddedRows added {};
    tl_kernels::TrimmedSum sum {};
    int numTasks = 0;
};

using Steps = std::array<Step, TL_MAX_NODES>;

template <typename Pass>
void computeNode (int numTasks, const tl_plan& plan, tl_worker_pool& workers, Pass pass)
{
    const auto runPass = [&] (tl_task_type type, int task) {
        pass (tl_compute_params { type, task, numTasks, plan.work_size, plan.work_data });
    };

    runPass (TL_TASK_INIT, 0);

    if (numTasks > 1)
        workers.run (numTasks, [&runPass] (int task) { runPass (TL_TASK_COMPUTE, task); });
    else
        runPass (TL_TASK_COMPUTE, 0);

    runPass (TL_TASK_FINALIZE, 0);
}

void computeStep (tl_tensor* node, const Step& step, const tl_plan& plan, tl_worker_pool& workers)
{
    // The node's own first and last passes run as they would alone.
    const auto computePass = [node] (auto compute)
    {
        return [node, compute] (const tl_compute_params& params)
        {
            if (params.type == TL_TASK_COMPUTE)
                compute (params);
            else
                tl_compute_forward (&params, node);
        };
    };

    switch (step.way)
    {
        case Step::Way::skipped: return;
        case Step::Way::withBiasGradient:
            return computeNode (step.numTasks, plan, workers,
                                computePass ([&] (const tl_compute_params& params)
                                             { tl_kernels::combineWithBiasGradient (params, node, step.partner); }));
        case Step::Way::convolving:
            return computeNode (step.numTasks, plan, workers,
                                computePass ([&] (const tl_compute_params& params)
                                             { tl_kernels::smallConvWith (params, node, step.partner, step.sum); }));
        case Step::Way::adding:
            return computeNode (
                step.numTasks, plan, workers,
                computePass ([&] (const tl_compute_params& params)
                             { tl_kernels::smallConvBackInputAdding (params, step.partner, node, step.added); }));
        case Step::Way::alone:
            return computeNode (step.numTasks, plan, workers,
                                [node] (const tl_compute_params& params) { tl_compute_forward (&params, node); });
    }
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

bool overlaps (const tl_tensor* a, const tl_tensor* b)
{
    return a->data != nullptr && b->data != nullptr && bytesOf (a).overlaps (bytesOf (b));
}

bool isPackedFloats (const tl_tensor* t)
{
    return t->type == TL_TYPE_F32 && t->data != nullptr && tl_is_contiguous (t);
}

/** What a graph's nodes read and write, as the steps compute them. */
class GraphUse
{
public:
    explicit GraphUse (const tl_graph& g) : graph (g)
    {
        for (const auto list : { tl_graph_leafs (&graph), tl_graph_nodes (&graph) })
            for (const auto* tensor : list)
                if (tensor->grad != nullptr)
                    ++numReaders[tensor->grad]; // someone may read a gradient after the computation

        for (const auto* node : tl_graph_nodes (&graph))
            for (const auto* source : node->src)
                if (source != nullptr)
                    ++numReaders[source];
    }

    /** Whether the tensor is read by one node alone, and is nobody's gradient. */
    bool hasOneReader (const tl_tensor* t) const
    {
        const auto found = numReaders.find (t);
        return found != numReaders.end() && found->second == 1;
    }

    /** Calls the visitor with each tensor that node i reads. */
    template <typename Visitor>
    void forEachRead (int i, Visitor visit) const
    {
        const auto& step = steps[i];
        const auto* node = graph.nodes[i];

        for (const auto* source : node->src)
            if (source != nullptr)
                visit (source);

        if ((step.way == Step::Way::convolving || step.way == Step::Way::adding) && step.partner != nullptr)
            for (const auto* source : step.partner->src)
                if (source != nullptr)
                    visit (source);

        if (step.way == Step::Way::convolving && step.sum.result != nullptr)
            visit (step.sum.other);

        if (step.way == Step::Way::adding)
            visit (step.added.values);
    }

    /** Calls the visitor with each tensor that node i writes. */
    template <typename Visitor>
    void forEachWrite (int i, Visitor visit) const
    {
        const auto& step = steps[i];
        const auto* node = graph.nodes[i];

        if (step.way != Step::Way::skipped && writesItsData (node))
            visit (node);

        if (step.way == Step::Way::withBiasGradient)
            visit (step.partner);

        if (step.way == Step::Way::convolving && step.sum.result != nullptr)
            visit (step.sum.result);
    }

    /** Whether no step after first and before last writes over the tensor. */
    bool staysIntact (const tl_tensor* t, int first, int last) const
    {
        bool intact = t->data != nullptr;

        for (int i = first + 1; intact && i < last; ++i)
            forEachWrite (i, [&] (const tl_tensor* written) { intact = intact && ! overlaps (written, t); });

        return intact;
    }

    int indexOf (const tl_tensor* node, int before) const
    {
        for (int i = before - 1; i >= 0; --i)
            if (graph.nodes[i] == node)
                return i;

        return -1;
    }

    const tl_graph& graph;
    Steps steps {};

private:
    std::unordered_map<const tl_tensor*, int> numReaders;
};

/** A convolution whose injected signal is a 1x1 convolution that nothing else reads: its sources give it directly. */
void findMixes (GraphUse& use)
{
    const auto& graph = use.graph;

    for (int last = 0; last < graph.n_nodes; ++last)
    {
        auto* node = graph.nodes[last];
        auto* mix = node->src[3];

        if (node->op != TL_OP_CONV_1D_SMALL_KERN || mix == nullptr || mix->op != TL_OP_CONV_1D_SMALL_KERN
            || ! use.hasOneReader (mix) || ! isPackedFloats (node))
            continue;

        const auto first = use.indexOf (mix, last);
        const auto mixing = tl_get_op_params<tl_conv_params> (mix);
        const auto *filter = mix->src[0], *signal = mix->src[1];

        if (first < 0 || use.steps[first].way != Step::Way::alone || mix->src[2] != nullptr || mix->src[3] != nullptr
            || mixing.apply_tanh != 0 || filter->ne[2] != 1 || mix->ne[1] != node->ne[1] || mix->ne[2] != node->ne[2]
            || mix->type != TL_TYPE_F32)
            continue;

        const auto isSafeToRead = [&] (const tl_tensor* t)
        { return t->type == TL_TYPE_F32 && use.staysIntact (t, first, last) && ! overlaps (t, node); };

        if (isSafeToRead (filter) && isSafeToRead (signal))
        {
            use.steps[first].way = Step::Way::skipped;
            use.steps[last].way = Step::Way::convolving;
            use.steps[last].partner = mix;
        }
    }
}

/** A sum of the last samples of a convolution and of another tensor, which the convolution can leave as it stores its
    results: nothing in between touches where the sum goes, nor changes the other tensor. */
void findTrimmedSums (GraphUse& use)
{
    const auto& graph = use.graph;

    for (int last = 0; last < graph.n_nodes; ++last)
    {
        auto* sum = graph.nodes[last];

        if (sum->op != TL_OP_ADD_AND_TRIM || ! isPackedFloats (sum) || use.steps[last].way != Step::Way::alone)
            continue;

        for (const int term : { 0, 1 })
        {
            const auto *convolution = sum->src[term], *other = sum->src[1 - term];
            const auto first = use.indexOf (convolution, last);

            if (convolution->op != TL_OP_CONV_1D_SMALL_KERN || first < 0 || ! isPackedFloats (convolution)
                || ! isPackedFloats (other) || use.indexOf (other, last) >= first
                || (use.steps[first].way != Step::Way::alone && use.steps[first].way != Step::Way::convolving)
                || use.steps[first].sum.result != nullptr)
                continue;

            bool safe = ! overlaps (sum, other) && ! overlaps (sum, convolution);
            use.forEachRead (first, [&] (const tl_tensor* read) { safe = safe && ! overlaps (read, sum); });

            for (int i = first + 1; safe && i < last; ++i)
            {
                use.forEachWrite (i, [&] (const tl_tensor* written)
                                  { safe = safe && ! overlaps (written, sum) && ! overlaps (written, other); });
                use.forEachRead (i, [&] (const tl_tensor* read) { safe = safe && ! overlaps (read, sum); });
            }

            if (safe)
            {
                use.steps[first].way = Step::Way::convolving;
                use.steps[first].sum = { sum, other };
                use.steps[last].way = Step::Way::skipped;
                break;
            }
        }
    }
}

/** The rows that a sum adds to its other term, as the input gradient adds them while it stores its results: its
    other term itself, or the rows that a zero-filled ACC holds, which that then need not hold first. */
std::optional<tl_kernels::AddedRows> findAddedRows (const GraphUse& use, const tl_tensor* sum, int first, int last)
{
    const auto* other = sum->src[0] == use.graph.nodes[first] ? sum->src[1] : sum->src[0];
    const auto* window = sum;
    bool addsZero = false;

    if (sum->op == TL_OP_ADD)
    {
        if (! tl_are_same_shape (other, sum) || ! isPackedFloats (other))
            return {};

        const auto placed = use.indexOf (other, last);
        const auto params = tl_get_op_params<tl_window_params> (other);

        if (other->op == TL_OP_ACC && params.zero != 0 && use.hasOneReader (other) && placed >= 0
            && use.steps[placed].way == Step::Way::alone)
        {
            window = other;
            other = other->src[1];
            addsZero = true;
        }
        else
        {
            // Each result reads the term at its own place, so the two may share their memory.
            if (overlaps (other, sum) && other->data != sum->data)
                return {};

            return tl_kernels::AddedRows { other, 0, false };
        }
    }
    else
    {
        other = sum->src[1];
    }

    // The window must give each row of the result the row of the same index, from one sample on.
    const auto params = tl_get_op_params<tl_window_params> (window);
    const std::int64_t start = params.offset / static_cast<std::int64_t> (sizeof (float));
    const auto isStride = [] (std::int32_t bytes, std::size_t stride) { return std::cmp_equal (bytes, stride); };

    if (params.offset < 0 || params.offset % sizeof (float) != 0 || ! isStride (params.nb1, window->nb[1])
        || ! isStride (params.nb2, window->nb[2]) || ! isStride (params.nb3, window->nb[3])
        || start + other->ne[0] > window->ne[0] || other->type != TL_TYPE_F32 || other->nb[0] != sizeof (float)
        || other->data == nullptr || overlaps (other, sum)
        || ! std::equal (other->ne.begin() + 1, other->ne.end(), sum->ne.begin() + 1))
        return {};

    return tl_kernels::AddedRows { other, start, addsZero };
}

/** A sum of an input gradient that nothing else reads and another term, or an ACC that adds rows to such a gradient:
    the gradient's kernel adds them as it stores its results. */
void findAddingGradients (GraphUse& use)
{
    const auto& graph = use.graph;

    for (int last = 0; last < graph.n_nodes; ++last)
    {
        auto* sum = graph.nodes[last];
        const auto window = tl_get_op_params<tl_window_params> (sum);

        if ((sum->op != TL_OP_ADD && (sum->op != TL_OP_ACC || window.zero != 0)) || ! isPackedFloats (sum)
            || use.steps[last].way != Step::Way::alone)
            continue;

        for (const int term : { 0, 1 })
        {
            auto* gradient = sum->src[term];

            if (gradient == nullptr || gradient->op != TL_OP_CONV_1D_SMALL_KERN_BACK_INPUT
                || gradient->src[2] != nullptr || (sum->op == TL_OP_ACC && term != 0) || ! use.hasOneReader (gradient)
                || ! isPackedFloats (gradient) || ! tl_are_same_shape (gradient, sum) || gradient->nb != sum->nb)
                continue;

            const auto first = use.indexOf (gradient, last);

            if (first < 0 || use.steps[first].way != Step::Way::alone)
                continue;

            const auto added = findAddedRows (use, sum, first, last);

            if (! added)
                continue;

            // What the gradient and a zero-filled ACC would have read earlier must still be there when the sum is
            // computed. The sum reads its other term then anyway.
            const auto* zeroFilled =
                added->addsZeroOutside ? (sum->src[0] == gradient ? sum->src[1] : sum->src[0]) : nullptr;
            const auto filled = zeroFilled != nullptr ? use.indexOf (zeroFilled, last) : -1;
            const auto isSafeToRead = [&] (const tl_tensor* t)
            { return use.staysIntact (t, first, last) && ! overlaps (t, sum); };

            if (! isSafeToRead (gradient->src[0]) || ! isSafeToRead (gradient->src[1])
                || (zeroFilled != nullptr && ! use.staysIntact (added->values, filled, last)))
                continue;

            use.steps[first].way = Step::Way::skipped;

            if (zeroFilled != nullptr)
                use.steps[filled].way = Step::Way::skipped;

            use.steps[last] = {
                .way = Step::Way::adding, .partner = gradient, .added = *added, .numTasks = use.steps[first].numTasks
            };
            break;
        }
    }
}

/** Whether the bias gradient of the node at first, found at last, can be computed with that node: nothing in between
    touches where the gradient goes, nor changes what it sums. */
bool canComputeEarly (const GraphUse& use, int first, int last)
{
    const auto *node = use.graph.nodes[first], *biasGradient = use.graph.nodes[last];

    if (node->data == nullptr || biasGradient->data == nullptr
        || ! tl_kernels::canCombineWithBiasGradient (node, biasGradient))
        return false;

    bool safe = ! overlaps (node, biasGradient);
    use.forEachRead (first, [&] (const tl_tensor* read) { safe = safe && ! overlaps (read, biasGradient); });

    for (int i = first + 1; safe && i < last; ++i)
    {
        use.forEachWrite (i, [&] (const tl_tensor* written)
                          { safe = safe && ! overlaps (written, biasGradient) && ! overlaps (written, node); });
        use.forEachRead (i, [&] (const tl_tensor* read) { safe = safe && ! overlaps (read, biasGradient); });
    }

    return safe;
}

/** Bias gradients that are summed while the tensor that they sum is made, rather than read again from memory later. */
void findBiasGradients (GraphUse& use)
{
    const auto& graph = use.graph;

    for (int last = 0; last < graph.n_nodes; ++last)
    {
        if (graph.nodes[last]->op != TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS || use.steps[last].way != Step::Way::alone)
            continue;

        const auto first = use.indexOf (graph.nodes[last]->src[0], last);

        if (first >= 0 && use.steps[first].way == Step::Way::alone && canComputeEarly (use, first, last))
        {
            use.steps[first].way = Step::Way::withBiasGradient;
            use.steps[first].partner = graph.nodes[last];
            use.steps[last].way = Step::Way::skipped;
        }
    }
}

/** How each node is computed. That depends on where the tensors lie, which a plan does not know. */
Steps findSteps (const tl_graph& graph, const tl_plan& plan)
{
    GraphUse use (graph);

    for (int i = 0; i < graph.n_nodes; ++i)
        use.steps[i].numTasks = plan.n_tasks[i];

    findMixes (use);
    findTrimmedSums (use);
    findAddingGradients (use);
    findBiasGradients (use);
    return use.steps;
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

    const auto steps = findSteps (*graph, *plan);

    for (int i = 0; i < graph->n_nodes; ++i)
    {
        if (plan->abort_callback != nullptr && plan->abort_callback (plan->abort_callback_data))
            return TL_EXIT_ABORTED;

        computeStep (graph->nodes[i], steps[i], *plan, workers);
        tl_graph_compute_perf_stats_node (graph->nodes[i]);
    }

    return TL_EXIT_SUCCESS;
}
