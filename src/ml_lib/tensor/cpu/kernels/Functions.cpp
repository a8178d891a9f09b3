/*
 * Applies a function of one variable to each element, a row at a time. The named kernels pass
 * their routine straight to mapRows, while the general one looks it up in a table by the operation
 * stored in the node. The same table tells the scheduler whether the node is worth more than one
 * task. The backward kernel stands apart, as it reads two sources.
 */
#include "ml_lib/tensor/cpu/kernels/Functions.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

namespace tl_kernels
{
namespace
{
using RowRoutine = void (std::int64_t, float*, const float*);

struct UnaryFunction
{
    RowRoutine* routine;
    // Set for the functions that are to run on all threads; the others get a single task from
    // unaryTasks.
    bool isWorthSplitting = false;
};

// In the order of tl_unary_op.
constexpr UnaryFunction unaryFunctions[TL_UNARY_OP_COUNT] {
    { tl_vec_abs_f32 },
    { tl_vec_sgn_f32 },
    { tl_vec_neg_f32 },
    { tl_vec_step_f32 },
    { tl_vec_tanh_fast_f32, true },
    { tl_vec_elu_f32 },
    { tl_vec_relu_f32 },
    { tl_vec_gelu_f32, true },
    { tl_vec_gelu_quick_f32, true },
    { tl_vec_silu_f32, true },
};

const UnaryFunction& functionOf (const tl_tensor* node)
{
    const auto function = tl_get_unary_op (node);

    // The operation is used as an index, so a value outside the table has to be refused before the
    // lookup.
    if (function < 0 || function >= TL_UNARY_OP_COUNT)
        TL_UNSUPPORTED();

    return unaryFunctions[function];
}

void mapRows (const tl_compute_params& params, tl_tensor* dst, RowRoutine* routine)
{
    const auto* src0 = dst->src[0];
    requireF32 (src0);
    TL_ASSERT (tl_are_same_shape (src0, dst));
    TL_ASSERT (dst->nb[0] == sizeof (float));

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    auto* result = rowOf (dst, row);

                    // The routines expect adjacent floats. dst was checked for that above, but
                    // src0 may have gaps between its elements, as a transposed tensor has.
                    if (src0->nb[0] == sizeof (float))
                        return routine (dst->ne[0], result, rowOf (src0, row));

                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                        result[i] = elementOf (src0, i, row);

                    // The elements were gathered in the result row, so the routine reads and
                    // writes the same memory. A routine added to the table must therefore work in
                    // place.
                    routine (dst->ne[0], result, result);
                });
}
} // namespace

void square (const tl_compute_params& params, tl_tensor* dst)
{
    mapRows (params, dst, tl_vec_sqr_f32);
}

void squareRoot (const tl_compute_params& params, tl_tensor* dst)
{
    mapRows (params, dst, tl_vec_sqrt_f32);
}

void logarithm (const tl_compute_params& params, tl_tensor* dst)
{
    mapRows (params, dst, tl_vec_log_f32);
}

void unary (const tl_compute_params& params, tl_tensor* dst)
{
    mapRows (params, dst, functionOf (dst).routine);
}

int unaryTasks (const tl_tensor* node, int n_threads)
{
    // Looks only at the function and not at the size of the tensor.
    return functionOf (node).isWorthSplitting ? n_threads : 1;
}

void siluBack (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *grad = dst->src[1];
    requireF32 (src0);
    TL_ASSERT (tl_is_contiguous_except_dim_1 (grad));
    TL_ASSERT (tl_is_contiguous_except_dim_1 (src0));
    TL_ASSERT (tl_is_contiguous_except_dim_1 (dst));
    // One row index serves all three tensors, without tiling, so their shapes must be equal.
    TL_ASSERT (tl_are_same_shape (src0, dst));
    TL_ASSERT (tl_are_same_shape (src0, grad));

    forEachRow (params, dst,
                [&] (RowIndex row)
                { tl_vec_silu_backward_f32 (dst->ne[0], rowOf (dst, row), rowOf (src0, row), rowOf (grad, row)); });
}
} // namespace tl_kernels
