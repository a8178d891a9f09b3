/*
 * Runs functions supplied by the caller, which travel in the parameters of the node. The row
 * kernels call theirs once for each row, while the others pass on whole tensors and leave the
 * loops to the function. Which type the parameters are read as depends on the op of the node, so
 * op and function must have been stored together.
 */
#include "ml_lib/tensor/cpu/kernels/Callbacks.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/ops/Callbacks.h"

namespace tl_kernels
{
namespace
{
template <typename Function, typename... Sources>
void callAsTask (const tl_compute_params& params, tl_tensor* dst, Sources... sources)
{
    // The signature has to match the one the node was built with, since the parameters are read as
    // this type without a check.
    const auto op = tl_get_op_params<tl_custom_op<Function>> (dst);
    // The function gets the number of its task and the count of tasks, and has to divide the work
    // itself.
    op.function (dst, sources..., params.ith, params.nth, op.userdata);
}
} // namespace

void mapUnary (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    requireFloatRows (dst);
    TL_ASSERT_AS (tl_are_same_shape (src0, dst), "tl_are_same_shape(src0, dst)");

    const auto function = tl_get_op_params<tl_unary_op_f32_t> (dst);
    // The row functions count in int, so a row must not be longer than an int can hold.
    const auto n = static_cast<int> (dst->ne[0]);
    forEachRow (params, dst, [&] (RowIndex row) { function (n, rowOf (dst, row), rowOf (src0, row)); });
}

void mapBinary (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    requireFloatRows (dst);
    TL_ASSERT (src1->nb[0] == sizeof (float));

    const auto function = tl_get_op_params<tl_binary_op_f32_t> (dst);
    const auto n = static_cast<int> (dst->ne[0]);
    forEachRow (params, dst,
                [&] (RowIndex row) { function (n, rowOf (dst, row), rowOf (src0, row), rowOf (src1, row)); });
}

void mapWholeNode (const tl_compute_params&, tl_tensor* dst)
{
    const auto& src = dst->src;

    // These functions learn nothing about tasks, so each call is expected to do the whole node.
    switch (dst->op)
    {
        case TL_OP_MAP_CUSTOM1_F32: return tl_get_op_params<tl_custom1_op_f32_t> (dst) (dst, src[0]);
        case TL_OP_MAP_CUSTOM2_F32: return tl_get_op_params<tl_custom2_op_f32_t> (dst) (dst, src[0], src[1]);
        default: return tl_get_op_params<tl_custom3_op_f32_t> (dst) (dst, src[0], src[1], src[2]);
    }
}

void mapInTasks (const tl_compute_params& params, tl_tensor* dst)
{
    const auto& src = dst->src;

    switch (dst->op)
    {
        case TL_OP_MAP_CUSTOM1: return callAsTask<tl_custom1_op_t> (params, dst, src[0]);
        case TL_OP_MAP_CUSTOM2: return callAsTask<tl_custom2_op_t> (params, dst, src[0], src[1]);
        // Any op other than the two above is read as the one with three sources.
        default: return callAsTask<tl_custom3_op_t> (params, dst, src[0], src[1], src[2]);
    }
}

int mapTasks (const tl_tensor* node, int n_threads)
{
    // Only the count is wanted here, so a plain function type stands in for whichever signature
    // the node has.
    const auto wanted = tl_get_op_params<tl_custom_op<void (*)()>> (node).n_tasks;
    // A request for 8 tasks on 4 threads gives 4, and one for 2 gives 2. The constant for the
    // maximum is tested first, so that it is never compared as a number.
    return wanted == TL_N_TASKS_MAX ? n_threads : std::min (wanted, n_threads);
}
} // namespace tl_kernels
