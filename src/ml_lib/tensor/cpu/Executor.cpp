#include "ml_lib/tensor/cpu/Executor.h"

#include "ml_lib/tensor/cpu/OperatorTable.h"
#include "ml_lib/tensor/cpu/WorkerPool.h"
#include "ml_lib/tensor/cpu/training/SmallConvolution.h"
#include "ml_lib/tensor/cpu/training/TrainingKernels.h"
#include "ml_lib/tensor/ops/Arithmetic.h"
#include "ml_lib/tensor/ops/Training.h"
#include "platform/Cpu.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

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
    /** How its tasks share one run of the pool with those of the next step that is not skipped. */
    enum class Join
    {
        none,
        sideBySide, ///< the two do not depend on one another
        itemByItem  ///< each batch item of the next needs only the same item of this one and those before
    };

    Join withNext = Join::none;
    std::size_t workOffset = 0; ///< where its part of the work buffer begins, when it runs with others
};

using Steps = std::vector<Step>; // one for each node

/** Runs one pass of one task of a step. The node's own first and last passes run as they would alone. */
void runPass (tl_tensor* node, const Step& step, const tl_compute_params& params)
{
    if (params.type != TL_TASK_COMPUTE || step.way == Step::Way::alone)
        return tl_compute_forward (&params, node);

    switch (step.way)
    {
        case Step::Way::alone:
        case Step::Way::skipped: return;
        case Step::Way::withBiasGradient: return tl_kernels::combineWithBiasGradient (params, node, step.partner);
        case Step::Way::convolving: return tl_kernels::smallConvWith (params, node, step.partner, step.sum);
        case Step::Way::adding: return tl_kernels::smallConvBackInputAdding (params, step.partner, node, step.added);
    }
}

/** Computes the steps from first to end, of which each one after the first needs only the same batch item of those
    before it: each task computes one item of one step, as soon as the item is through the steps before. Tasks are
    handed out step by step, so the one that a task waits for has always been taken by a thread. */
void computeItemByItem (tl_graph& graph, const Steps& steps, int first, int end, const tl_plan& plan,
                        tl_worker_pool& workers)
{
    std::vector<int> members;

    for (int i = first; i < end; ++i)
        if (steps[i].way != Step::Way::skipped)
            members.push_back (i);

    const auto numItems = steps[first].numTasks;
    const auto stepsDone = std::make_unique<std::atomic<int>[]> (static_cast<std::size_t> (numItems));

    workers.run (static_cast<int> (members.size()) * numItems,
                 [&] (int task)
                 {
                     const auto member = task / numItems, item = task % numItems;
                     auto& done = stepsDone[static_cast<std::size_t> (item)];

                     for (int poll = 0; done.load (std::memory_order_acquire) < member; ++poll)
                         if (poll < 1000)
                             platform::relaxWhilePolling();
                         else
                             std::this_thread::yield();

                     const auto i = members[static_cast<std::size_t> (member)];
                     runPass (graph.nodes[i], steps[i],
                              tl_compute_params { TL_TASK_COMPUTE, item, numItems, plan.work_size, plan.work_data });
                     done.store (member + 1, std::memory_order_release);
                 });
}

/** Computes a step alone. */
void computeStep (tl_tensor* node, const Step& step, const tl_plan& plan, tl_worker_pool& workers)
{
    if (step.way == Step::Way::skipped)
        return;

    const auto runPasses = [&] (tl_task_type type, int task) {
        runPass (node, step, tl_compute_params { type, task, step.numTasks, plan.work_size, plan.work_data });
    };

    runPasses (TL_TASK_INIT, 0);

    if (step.numTasks > 1)
        workers.run (step.numTasks, [&runPasses] (int task) { runPasses (TL_TASK_COMPUTE, task); });
    else
        runPasses (TL_TASK_COMPUTE, 0);

    runPasses (TL_TASK_FINALIZE, 0);
}

/** Nodes whose tasks may share one run of the pool with those of other nodes that they do not depend on: they read
    and write only their sources and themselves, and each has a work buffer of its own then. */
bool canRunSideBySide (const tl_tensor* node)
{
    return node->op == TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER || node->op == TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS;
}

std::size_t workSizeOf (const tl_tensor* node, int numTasks)
{
    auto* const rule = tl_get_op_traits (node->op).work_size;
    const auto size = rule != nullptr ? rule (node, numTasks) : 0;
    return (size + CACHE_LINE_SIZE - 1) / CACHE_LINE_SIZE * CACHE_LINE_SIZE;
}

/** Computes the steps from first to end, which do not depend on one another, with one run of the pool for all of their
    tasks. The longest tasks, a bias gradient's, are handed out first. Filter gradients of the same incoming gradient
    take each batch item in one task, one after another, so that the later ones find it cached. */
void computeSideBySide (tl_graph& graph, const Steps& steps, int first, int end, const tl_plan& plan,
                        tl_worker_pool& workers)
{
    struct Member
    {
        tl_tensor* node;
        tl_compute_params params;
    };

    /** A task of some members from one on, each with the same task index. */
    struct Task
    {
        int firstMember, numMembers, index;
    };

    std::vector<Member> members;
    std::vector<Task> tasks;

    for (const bool biasGradients : { true, false })
    {
        for (int i = first; i < end; ++i)
        {
            auto* node = graph.nodes[i];
            const auto& step = steps[i];

            if (step.way == Step::Way::skipped || (node->op == TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS) != biasGradients)
                continue;

            const auto size = workSizeOf (node, step.numTasks);
            members.push_back ({ node,
                                 { TL_TASK_INIT, 0, step.numTasks, size,
                                   size > 0 ? static_cast<std::byte*> (plan.work_data) + step.workOffset : nullptr } });
        }
    }

    // The filter gradients in order of their incoming gradients, and those of each one's items together.
    const auto filters = std::ranges::find_if (members, [] (const Member& m)
                                               { return m.node->op == TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER; });
    const auto gradientOf = [] (const Member& m) { return m.node->src[1]; };
    std::ranges::stable_sort (filters, members.end(), std::less {}, gradientOf);

    for (int m = 0; m < std::ssize (members);)
    {
        auto next = m + 1;

        if (members[m].node->op == TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER)
            while (next < std::ssize (members) && gradientOf (members[next]) == gradientOf (members[m])
                   && members[next].params.nth == members[m].params.nth)
                ++next;

        for (int index = 0; index < members[m].params.nth; ++index)
            tasks.push_back ({ m, next - m, index });

        m = next;
    }

    const auto runPass = [&] (tl_task_type type)
    {
        for (const auto& member : members)
        {
            auto params = member.params;
            params.type = type;
            tl_compute_forward (&params, member.node);
        }
    };

    runPass (TL_TASK_INIT);

    workers.run (static_cast<int> (tasks.size()),
                 [&] (int t)
                 {
                     const auto& task = tasks[static_cast<std::size_t> (t)];

                     for (int m = task.firstMember; m < task.firstMember + task.numMembers; ++m)
                     {
                         auto params = members[static_cast<std::size_t> (m)].params;
                         params.type = TL_TASK_COMPUTE;
                         params.ith = task.index;
                         tl_compute_forward (&params, members[static_cast<std::size_t> (m)].node);
                     }
                 });

    runPass (TL_TASK_FINALIZE);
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
    explicit GraphUse (const tl_graph& g) : graph (g), steps (static_cast<std::size_t> (g.n_nodes))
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

    /** Calls the visitor with each tensor that step i reads from memory, leaving out the skipped nodes that it
        computes itself, whose memory it never touches. */
    template <typename Visitor>
    void forEachMemoryRead (int i, Visitor visit) const
    {
        const auto& step = steps[i];
        const auto* node = graph.nodes[i];
        const auto visitSources = [&] (const tl_tensor* t, const tl_tensor* leftOut)
        {
            for (const auto* source : t->src)
                if (source != nullptr && source != leftOut)
                    visit (source);
        };

        switch (step.way)
        {
            case Step::Way::skipped: return;
            case Step::Way::alone:
            case Step::Way::withBiasGradient: return visitSources (node, nullptr);
            case Step::Way::convolving:
                visitSources (node, step.partner);

                if (step.partner != nullptr)
                    visitSources (step.partner, nullptr);

                if (step.sum.result != nullptr)
                    visit (step.sum.other);

                return;
            case Step::Way::adding:
                visitSources (step.partner, nullptr);
                visit (step.added.values);
                return;
        }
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
    Steps steps;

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

/** Runs of nodes that can share a run of the pool: none writes what another reads or writes, and their work buffers
    fit side by side into the plan's. Skipped nodes in between change nothing. */
void findSideBySide (GraphUse& use, const tl_plan& plan)
{
    const auto& graph = use.graph;
    const auto reads = [&] (int i, const tl_tensor* t)
    {
        bool found = false;
        use.forEachRead (i, [&] (const tl_tensor* read) { found = found || overlaps (read, t); });
        return found;
    };
    const auto writes = [&] (int i, const tl_tensor* t)
    {
        bool found = false;
        use.forEachWrite (i, [&] (const tl_tensor* written) { found = found || overlaps (written, t); });
        return found;
    };
    const auto dependsOn = [&] (int later, int earlier)
    {
        bool depends = false;
        use.forEachWrite (later,
                          [&] (const tl_tensor* t) { depends = depends || reads (earlier, t) || writes (earlier, t); });
        use.forEachRead (later, [&] (const tl_tensor* t) { depends = depends || writes (earlier, t); });
        return depends;
    };
    const auto isCandidate = [&] (int i)
    {
        const auto* node = graph.nodes[i];
        return use.steps[i].way == Step::Way::alone && canRunSideBySide (node) && node->data != nullptr
               && std::ranges::all_of (node->src,
                                       [] (const tl_tensor* t) { return t == nullptr || t->data != nullptr; });
    };

    for (int first = 0; first < graph.n_nodes; ++first)
    {
        if (! isCandidate (first))
            continue;

        auto workUsed = workSizeOf (graph.nodes[first], use.steps[first].numTasks);

        if (workUsed > plan.work_size)
            continue;

        int last = first;

        for (int next = first + 1; next < graph.n_nodes; ++next)
        {
            if (use.steps[next].way == Step::Way::skipped)
                continue;

            const auto size = workSizeOf (graph.nodes[next], use.steps[next].numTasks);
            bool joins = isCandidate (next) && workUsed + size <= plan.work_size;

            for (int member = first; joins && member <= last; ++member)
                joins = use.steps[member].way == Step::Way::skipped || ! dependsOn (next, member);

            if (! joins)
                break;

            use.steps[last].withNext = Step::Join::sideBySide;
            use.steps[next].workOffset = workUsed;
            workUsed += size;
            last = next;
        }

        first = last;
    }
}

/** What a step of the training convolution, of its input gradient or of a tanh's gradient computes with a task for
    each batch item, from the same item of whatever it reads that has items: its result, or null for another step. */
const tl_tensor* itemResultOf (const GraphUse& use, int i)
{
    const auto& step = use.steps[i];
    const auto* node = use.graph.nodes[i];
    const auto op = node->op;

    // An ACC that adds rows to an input gradient has a window that gives each row the row of the same index, for which
    // its first pass does nothing.
    if ((TL_OP_HAS_INIT[op] && step.way != Step::Way::adding) || TL_OP_HAS_FINALIZE[op] || step.numTasks < 2
        || step.numTasks != node->ne[2] || node->ne[3] != 1)
        return nullptr;

    switch (step.way)
    {
        case Step::Way::alone:
            return op == TL_OP_CONV_1D_SMALL_KERN || op == TL_OP_CONV_1D_SMALL_KERN_BACK_INPUT
                           || (op == TL_OP_ADD_AND_TANH_BACK && isPackedFloats (node))
                       ? node
                       : nullptr;
        case Step::Way::convolving:
        case Step::Way::adding: return node;
        case Step::Way::skipped:
        case Step::Way::withBiasGradient: return nullptr;
    }

    return nullptr;
}

/** Runs of steps that each compute a task for each of the same batch items, in which a step reads what those before it
    write only from the same item, as the same tensors, and writes nothing that they read or write. An item may then
    go on to the next step as soon as it is through this one, without waiting for the others. */
void findItemChains (GraphUse& use)
{
    const auto& graph = use.graph;
    std::vector<int> chain;

    for (int i = 0; i < graph.n_nodes; ++i)
    {
        if (use.steps[i].way == Step::Way::skipped)
            continue;

        const auto* result = itemResultOf (use, i);
        const auto numItems = result != nullptr ? result->ne[2] : 0;
        const auto hasItems = [&] (const tl_tensor* t)
        { return isPackedFloats (t) && t->ne[2] == numItems && t->ne[3] == 1; };
        bool itemWise = result != nullptr;
        use.forEachWrite (i, [&] (const tl_tensor* t) { itemWise = itemWise && hasItems (t); });

        bool joins = itemWise && ! chain.empty() && use.steps[chain.back()].numTasks == use.steps[i].numTasks;

        for (const auto earlier : chain)
        {
            use.forEachWrite (
                earlier,
                [&] (const tl_tensor* written)
                {
                    use.forEachMemoryRead (i, [&] (const tl_tensor* read)
                                           { joins = joins && (read == written || ! overlaps (read, written)); });
                    use.forEachWrite (i, [&] (const tl_tensor* t) { joins = joins && ! overlaps (t, written); });
                });
            use.forEachMemoryRead (
                earlier, [&] (const tl_tensor* read)
                { use.forEachWrite (i, [&] (const tl_tensor* t) { joins = joins && ! overlaps (t, read); }); });
        }

        if (joins)
            use.steps[chain.back()].withNext = Step::Join::itemByItem;
        else
            chain.clear();

        if (itemWise)
            chain.push_back (i);
    }
}

/** How each node is computed. That depends on where the tensors lie, which a plan does not know. */
Steps findSteps (const tl_graph& graph, const tl_plan& plan)
{
    GraphUse use (graph);

    // Nodes without an operation, such as the weights, have nothing to compute and come between those that do.
    for (int i = 0; i < graph.n_nodes; ++i)
        use.steps[i] = { .way = graph.nodes[i]->op == TL_OP_NONE ? Step::Way::skipped : Step::Way::alone,
                         .numTasks = plan.n_tasks[i] };

    findMixes (use);
    findTrimmedSums (use);
    findAddingGradients (use);
    findBiasGradients (use);
    findItemChains (use);
    findSideBySide (use, plan);
    return use.steps;
}
} // namespace

tl_plan tl_graph_plan (const tl_graph* graph, int n_threads)
{
    tl_plan plan;
    plan.n_threads = n_threads > 0 ? n_threads : TL_DEFAULT_N_THREADS;
    std::size_t sideBySideWork = 0; // enough for all the nodes that may run side by side at once

    for (int i = 0; i < graph->n_nodes; ++i)
    {
        const auto* node = graph->nodes[i];
        const auto& traits = tl_get_op_traits (node->op);
        plan.n_tasks[i] = traits.count_tasks (node, plan.n_threads);

        if (traits.work_size != nullptr)
            plan.work_size = std::max (plan.work_size, traits.work_size (node, plan.n_tasks[i]));

        if (canRunSideBySide (node))
            sideBySideWork += workSizeOf (node, plan.n_tasks[i]);
    }

    plan.work_size = std::max (plan.work_size, sideBySideWork);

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

    for (int i = 0; i < graph->n_nodes;)
    {
        if (plan->abort_callback != nullptr && plan->abort_callback (plan->abort_callback_data))
            return TL_EXIT_ABORTED;

        // Up to the last of the steps that run side by side, and the skipped ones among them.
        auto end = i + 1;

        for (auto member = i; steps[member].withNext != Step::Join::none; end = member + 1)
            for (member = end; steps[member].way == Step::Way::skipped;)
                ++member;

        if (end == i + 1)
            computeStep (graph->nodes[i], steps[i], *plan, workers);
        else if (steps[i].withNext == Step::Join::sideBySide)
            computeSideBySide (*graph, steps, i, end, *plan, workers);
        else
            computeItemByItem (*graph, steps, i, end, *plan, workers);

        for (; i < end; ++i)
            tl_graph_compute_perf_stats_node (graph->nodes[i]);
    }

    return TL_EXIT_SUCCESS;
}
