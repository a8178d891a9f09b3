/*
 * Walks a finished forward graph backwards, lets each node's rule extend the gradients of its
 * sources, and then adds the parameters' gradients to the backward graph. The helpers below choose
 * between starting a gradient and adding to it.
 */
#include "ml_lib/tensor/graph/Backward.h"

#include "ml_lib/tensor/ops/Arithmetic.h"
#include "ml_lib/tensor/ops/Layout.h"

void tl_build_backward_expand (tl_context* ctx, const tl_graph* gf, tl_graph* gb)
{
    TL_ASSERT (gf->n_nodes > 0);
    const auto root = gf->n_nodes - 1;
    const auto zeroTable = std::make_unique<tl_hash_table>();

    // The root's gradient is left out, because the caller fills it and it must be read, not
    // replaced.
    for (int i = 0; i < root; ++i)
        if (gf->grads[i] != nullptr)
            tl_hash_insert (*zeroTable, gf->grads[i]);

    // From the root down, so that a gradient is complete before it is passed on.
    for (int i = root; i >= 0; --i)
        if (gf->nodes[i]->grad != nullptr)
            tl_compute_backward (ctx, gf->nodes[i], *zeroTable);

    // Has to come last: node->grad now points at the end of the chain that the rules have built.
    for (auto* node : tl_graph_nodes (gf))
        if (node->is_param)
            tl_build_forward_expand (gb, node->grad);
}

tl_tensor* tl_add_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_hash_table& zero_table)
{
    // The result is a new tensor outside the table, so the next contribution is added to it.
    return tl_hash_contains (zero_table, a) ? b : tl_add (ctx, a, b);
}

tl_tensor* tl_sub_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_hash_table& zero_table)
{
    return tl_hash_contains (zero_table, a) ? tl_neg (ctx, b) : tl_sub (ctx, a, b);
}

tl_tensor* tl_add1_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_hash_table& zero_table)
{
    return tl_hash_contains (zero_table, a) ? tl_repeat (ctx, b, a) : tl_add1 (ctx, a, b);
}

tl_tensor* tl_acc_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::size_t nb1, std::size_t nb2,
                          std::size_t nb3, std::size_t offset, const tl_hash_table& zero_table)
{
    // A window cannot stand in for the whole of a, so the flag makes ACC start from zero instead.
    return tl_acc (ctx, a, b, nb1, nb2, nb3, offset, tl_hash_contains (zero_table, a));
}
