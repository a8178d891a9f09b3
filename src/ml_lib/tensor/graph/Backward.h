#pragma once

#include "ml_lib/tensor/core/Context.h"
#include "ml_lib/tensor/graph/Graph.h"

/** Extends gb, normally a copy of gf, with the nodes that compute the gradient of every parameter of gf.

    Each tensor's grad then points at its finished gradient. That of the last node of gf is an input, for the caller
    to fill.
*/
void tl_build_backward_expand (tl_context* ctx, const tl_graph* gf, tl_graph* gb);

/** Passes the gradient of one node on to those of its sources that have one. */
void tl_compute_backward (tl_context* ctx, tl_tensor* tensor, const tl_hash_table& zero_table);

// The gradient a with a contribution b. The zero table holds the gradients that nothing has written yet, which are
// replaced and not read.
tl_tensor* tl_add_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_hash_table& zero_table);
tl_tensor* tl_sub_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_hash_table& zero_table);
tl_tensor* tl_add1_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, const tl_hash_table& zero_table);
tl_tensor* tl_acc_or_set (tl_context* ctx, tl_tensor* a, tl_tensor* b, std::size_t nb1, std::size_t nb2,
                          std::size_t nb3, std::size_t offset, const tl_hash_table& zero_table);
