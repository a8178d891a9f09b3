/*
 * Flattens tensors linked by src pointers into arrays in which sources come before their users.
 * The build functions end in tl_visit_parents, which marks a tensor in the visited set, recurses
 * into its sources and then appends it. The counts mark the used part of each array, so an
 * expanding build appends after the earlier entries.
 */
#include "ml_lib/tensor/graph/Graph.h"

namespace
{
void nameIfUnnamed (tl_tensor* tensor, const char* format, int index)
{
    if (tensor->name[0] == 0)
        tl_format_name (tensor, format, index);
}
} // namespace

std::span<tl_tensor* const> tl_graph_nodes (const tl_graph* graph)
{
    return std::span (graph->nodes).first (graph->n_nodes);
}

std::span<tl_tensor* const> tl_graph_leafs (const tl_graph* graph)
{
    return std::span (graph->leafs).first (graph->n_leafs);
}

void tl_visit_parents (tl_graph* graph, tl_tensor* tensor)
{
    // Marking before descending lists a tensor with two users just once.
    if (tl_hash_insert (graph->visited_hash_table, tensor))
        return;

    // Null slots are skipped, not taken as the end of the sources.
    for (int i = 0; i < TL_MAX_SRC; ++i)
        if (auto* source = tensor->src[graph->order == TL_GRAPH_EVAL_ORDER_RIGHT_TO_LEFT ? TL_MAX_SRC - 1 - i : i])
            tl_visit_parents (graph, source);

    // A tensor without an operation that has a gradient is a parameter, so it joins the nodes.
    if (tensor->op == TL_OP_NONE && tensor->grad == nullptr)
    {
        TL_ASSERT (graph->n_leafs < TL_MAX_NODES);
        nameIfUnnamed (tensor, "leaf_%d", graph->n_leafs);
        graph->leafs[graph->n_leafs++] = tensor;
    }
    else
    {
        TL_ASSERT (graph->n_nodes < TL_MAX_NODES);
        nameIfUnnamed (tensor, "node_%d", graph->n_nodes);
        graph->grads[graph->n_nodes] = tensor->grad;
        graph->nodes[graph->n_nodes++] = tensor;
    }
}

void tl_build_forward_impl (tl_graph* graph, tl_tensor* tensor, bool expand)
{
    if (! expand)
        graph->n_nodes = graph->n_leafs = 0;

    const auto nodesBefore = graph->n_nodes;
    tl_visit_parents (graph, tensor);

    // If the tensor was met before, no node is added and there is nothing to check.
    if (graph->n_nodes > nodesBefore)
        TL_ASSERT (graph->nodes[graph->n_nodes - 1] == tensor);
}

void tl_build_forward (tl_graph* graph, tl_tensor* tensor)
{
    tl_build_forward_impl (graph, tensor, false);
}

void tl_build_forward_expand (tl_graph* graph, tl_tensor* tensor)
{
    tl_build_forward_impl (graph, tensor, true);
}
