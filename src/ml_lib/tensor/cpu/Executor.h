#pragma once

#include "ml_lib/tensor/graph/Graph.h"

class tl_worker_pool;

constexpr int TL_DEFAULT_N_THREADS = 4;
constexpr int TL_EXIT_SUCCESS = 0, TL_EXIT_ABORTED = 1;

/** How to compute a graph; good for as long as the graph stays the same. */
struct tl_plan
{
    std::size_t work_size = 0;
    void* work_data = nullptr; ///< for the caller to provide, unless work_size is 0
    int n_threads = 0;
    std::array<int, TL_MAX_NODES> n_tasks {};

    bool (*abort_callback) (void* data) = nullptr; ///< asked on the calling thread before each node
    void* abort_callback_data = nullptr;

    tl_worker_pool* workers = nullptr; ///< without a pool, each computation starts and ends its own threads
};

/** Looks at no tensor data. A thread count below 1 means TL_DEFAULT_N_THREADS. */
tl_plan tl_graph_plan (const tl_graph* graph, int n_threads);

/** Computes the nodes in order, each at most once. Gives TL_EXIT_ABORTED if any was left out. */
int tl_graph_compute (tl_graph* graph, const tl_plan* plan);
