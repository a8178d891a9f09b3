#pragma once

#include "ml_lib/tensor/graph/PointerSet.h"

#include <span>

constexpr int TL_MAX_NODES = 4095;

enum tl_graph_eval_order : std::int32_t
{
    TL_GRAPH_EVAL_ORDER_LEFT_TO_RIGHT,
    TL_GRAPH_EVAL_ORDER_RIGHT_TO_LEFT
};

/** Tensors in an order in which each node follows its sources. A plain value that owns none of them, and at 350 KB
    one for the heap. */
struct tl_graph
{
    int n_nodes = 0;
    int n_leafs = 0;
    std::array<tl_tensor*, TL_MAX_NODES> nodes {}; ///< what is computed, and the parameters
    std::array<tl_tensor*, TL_MAX_NODES> grads {}; ///< each node's gradient at the time when the node was added
    std::array<tl_tensor*, TL_MAX_NODES> leafs {}; ///< constants
    tl_hash_table visited_hash_table {};
    tl_graph_eval_order order = TL_GRAPH_EVAL_ORDER_LEFT_TO_RIGHT;

    int perf_runs = 0;
    std::int64_t perf_cycles = 0;
    std::int64_t perf_time_us = 0;
};

/** The entries that are in use now. */
std::span<tl_tensor* const> tl_graph_nodes (const tl_graph* graph);
std::span<tl_tensor* const> tl_graph_leafs (const tl_graph* graph);

/** Lists the ancestors of a tensor that the graph has not met, depth first, and then the tensor. */
void tl_visit_parents (tl_graph* graph, tl_tensor* tensor);

void tl_build_forward_impl (tl_graph* graph, tl_tensor* tensor, bool expand);

/** Fills a new graph with all that a tensor needs. */
void tl_build_forward (tl_graph* graph, tl_tensor* tensor);

/** Adds what a further tensor needs. */
void tl_build_forward_expand (tl_graph* graph, tl_tensor* tensor);
