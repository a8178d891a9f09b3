#pragma once

#include "ml_lib/tensor/cpu/ComputeParams.h"

/** All that the planner and the executor know about an operation. */
struct tl_op_traits
{
    tl_op op;
    const char* name;
    tl_task_count_rule* count_tasks;
    tl_kernel* kernel;
    tl_work_size_rule* work_size = nullptr; ///< null: it needs no work buffer
    unsigned passes = 0;                    ///< a bit for each tl_task_type beside COMPUTE
};

const tl_op_traits& tl_get_op_traits (tl_op op);

extern const std::array<bool, TL_OP_COUNT> TL_OP_HAS_INIT, TL_OP_HAS_FINALIZE;

/** Runs one pass of one task of a node; a pass that the operation does not have does nothing. */
void tl_compute_forward (const tl_compute_params* params, tl_tensor* tensor);
