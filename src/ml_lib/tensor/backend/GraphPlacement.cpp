/*
 * Gives memory to the tensors of one or more graphs and hands it back after the last reader. A
 * first pass over all graphs counts, per tensor, the nodes that read it and the views onto it. A
 * second pass places a node's sources, then the node, and counts the sources down again. Both
 * passes share one table and must walk the same nodes, or the counts would not come out even.
 */
#include "ml_lib/tensor/backend/Allocator.h"
#include "ml_lib/tensor/core/Elements.h"

namespace
{
/** Counts who reads each tensor of some graphs, and then places the nodes in order while counting down again. */
class GraphPlacement
{
public:
    explicit GraphPlacement (tl_allocator* allocator) : alloc (allocator) {}

    // A tensor that fills two source slots of one node is counted twice and later released twice,
    // so only the second release can free it.
    void count (tl_tensor* node)
    {
        if (node->op == TL_OP_SPECIAL_ADAM_STEP)
            placeAdamState (node);

        if (tl_is_view (node))
            ++usersOf (node->view_src).n_views;

        adoptViewOfPlacedTensor (node);

        for (auto* source : node->src)
        {
            if (source == nullptr)
                continue;

            ++usersOf (source).n_children;
            adoptViewOfPlacedTensor (source);
        }
    }

    // Sources are released after the node is placed, so they still hold their memory while its
    // result finds a place. A tensor that no node reads is never released and keeps its data.
    void place (tl_tensor* node)
    {
        for (auto* source : node->src)
            if (source != nullptr)
                ensureData (source);

        ensureData (node);

        for (auto* source : node->src)
            if (source != nullptr)
                release (source, node);
    }

private:
    struct hash_node
    {
        bool isUnused() const { return n_children == 0 && n_views == 0; }

        int n_children = 0, n_views = 0;
    };

    hash_node& usersOf (const tl_tensor* tensor)
    {
        tl_hash_insert (tensors, tensor);
        return users[tl_hash_find (tensors, tensor)];
    }

    // State is placed while counting, ahead of the nodes. Its extra reader is never released: a
    // state tensor read by one step counts 2 and ends at 1, so it is not freed.
    void placeAdamState (tl_tensor* step)
    {
        auto *param = step->src[0], *m = step->src[2], *v = step->src[3], *copy = step->src[4];

        for (auto* state : { m, v, copy })
        {
            if (state == nullptr)
                continue;

            tl_allocator_alloc (alloc, state);
            ++usersOf (state).n_children; // The next computation reads it too.

            if (! alloc->measure)
                tl_set_zero (state);
        }

        // Reads the parameter's values, so its data must be filled in before the counting pass.
        if (copy != nullptr && ! alloc->measure)
            for (int i = 0; i < tl_nelements (param); ++i)
                tl_set_f32_1d (copy, i, tl_get_f32_1d (param, i));
    }

    void init_view (tl_tensor* view)
    {
        view->backend = view->view_src->backend;
        view->buffer = view->view_src->buffer;
        view->data = static_cast<std::byte*> (view->view_src->data) + view->view_offs;
        tl_backend_buffer_init_tensor (alloc->buffer, view);
    }

    void adoptViewOfPlacedTensor (tl_tensor* tensor)
    {
        if (tl_is_view (tensor) && tensor->data != nullptr && tensor->buffer == nullptr)
            init_view (tensor);
    }

    void ensureData (tl_tensor* tensor)
    {
        if (tensor->data != nullptr)
            return;

        if (! tl_is_view (tensor))
            return tl_allocator_alloc (alloc, tensor);

        ensureData (tensor->view_src);
        init_view (tensor);
    }

    // The last reader of a view also takes one view off the owner. An owner with one view and no
    // other readers drops from 1 to 0 here and is freed, unless the consumer sits at the same
    // address.
    void release (tl_tensor* source, const tl_tensor* consumer)
    {
        --usersOf (source).n_children;

        if (! usersOf (source).isUnused())
            return;

        auto* owner = tl_is_view (source) ? source->view_src : source;

        if (owner != source)
            --usersOf (owner).n_views;

        if (usersOf (owner).isUnused() && owner->data != consumer->data)
            tl_allocator_free_tensor (alloc, owner);
    }

    tl_allocator* alloc;
    tl_hash_table tensors {};
    std::array<hash_node, TL_GRAPH_HASHTABLE_SIZE> users {};
};
} // namespace

std::size_t tl_allocator_alloc_graph_n (tl_allocator* alloc, tl_graph* const* graphs, int n_graphs)
{
    const auto placement = std::make_unique<GraphPlacement> (alloc);

    for (const auto* graph : std::span (graphs, n_graphs))
        for (auto* node : tl_graph_nodes (graph))
            placement->count (node);

    for (const auto* graph : std::span (graphs, n_graphs))
        for (auto* node : tl_graph_nodes (graph))
            placement->place (node);

    return alloc->max_size;
}
