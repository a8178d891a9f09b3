#pragma once

#include "ml_lib/tensor/core/Tensor.h"

constexpr std::size_t CACHE_LINE_SIZE = 64;

/** INIT and FINALIZE run once, as task 0, before and after the COMPUTE tasks of a node, and only for the operations
    that ask for them in the operator table. */
enum tl_task_type : std::int32_t
{
    TL_TASK_INIT,
    TL_TASK_COMPUTE,
    TL_TASK_FINALIZE
};

struct tl_compute_params
{
    tl_task_type type = TL_TASK_COMPUTE;
    int ith = 0;
    int nth = 1;
    std::size_t wsize = 0;
    void* wdata = nullptr; ///< shared by all tasks, and not cleared
};

/** Runs one pass of one task of the node dst. Tasks write disjoint memory, never wait for each other, and allocate
    nothing. */
using tl_kernel = void (const tl_compute_params& params, tl_tensor* dst);

/** The bytes of work buffer that a node needs. */
using tl_work_size_rule = std::size_t (const tl_tensor* node, int n_tasks);

/** Into how many tasks a node is split. */
using tl_task_count_rule = int (const tl_tensor* node, int n_threads);
