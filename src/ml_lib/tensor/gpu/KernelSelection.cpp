#include "ml_lib/tensor/gpu/KernelSelection.h"

#include "ml_lib/tensor/gpu/ParameterBlock.h"
#include "ml_lib/tensor/ops/Training.h"

#include <algorithm>

namespace
{
/** A selection that names the condition that the operation failed. */
tl_gpu_selection refuse (const char* unmetCondition)
{
    return { {}, unmetCondition };
}

constexpr std::int64_t groupSize = 256;
constexpr std::int64_t mostWorkgroups = 65535; // in each dimension
constexpr std::int64_t largestStagedFilter = 32;

/** The elements that one invocation computes. */
constexpr std::int64_t single = 1, halfPair = 2, floatVector = 4;

struct Variants
{
    tl_gpu_kernel floats, halves;
};

bool isHalf (const tl_tensor* t)
{
    return t->type == TL_TYPE_F16;
}

bool isInPlace (const tl_tensor* dst)
{
    return dst->src[0]->data == dst->data;
}

std::int64_t groupsFor (std::int64_t count, std::int64_t width)
{
    return (count + width * groupSize - 1) / (width * groupSize);
}

tl_gpu_selection onePass (tl_gpu_kernel kernel, std::int64_t x, std::int64_t y = 1, std::int64_t z = 1)
{
    return { { { kernel, { x, y, z } } } };
}

tl_gpu_selection overRows (const tl_tensor* dst, tl_gpu_kernel kernel, std::int64_t width)
{
    if (! (dst->ne[3] == 1))
        return refuse ("dst->ne[3] == 1");
    return onePass (kernel, groupsFor (dst->ne[0], width), dst->ne[1], dst->ne[2]);
}

tl_gpu_selection overRows (const tl_tensor* dst, Variants kernels)
{
    return isHalf (dst) ? overRows (dst, kernels.halves, halfPair) : overRows (dst, kernels.floats, single);
}

/** A half-precision kernel takes twice the floats' width. */
tl_gpu_selection overStorage (const tl_tensor* dst, Variants kernels, std::int64_t width)
{
    if (! (tl_is_contiguous (dst)))
        return refuse ("tl_is_contiguous (dst)");
    if (! (tl_is_contiguous (dst->src[0])))
        return refuse ("tl_is_contiguous (dst->src[0])");
    if (! (dst->src[1] == nullptr || tl_is_contiguous (dst->src[1])))
        return refuse ("dst->src[1] == nullptr || tl_is_contiguous (dst->src[1])");

    const auto n = tl_nelements_padded (dst);
    return isHalf (dst) ? onePass (kernels.halves, groupsFor (n, halfPair * width))
                        : onePass (kernels.floats, groupsFor (n, width));
}

tl_gpu_selection selectScale (const tl_tensor* dst)
{
    return isInPlace (dst) ? overStorage (dst, { "scale_inplace", "scale_inplace_pf16" }, floatVector)
                           : overStorage (dst, { "scale", "scale_pf16" }, floatVector);
}

tl_gpu_selection selectSum (const tl_tensor* dst)
{
    if (! (tl_is_contiguous (dst->src[0])))
        return refuse ("tl_is_contiguous (dst->src[0])");
    return isHalf (dst) ? onePass ("sum_pf16", 1) : onePass ("sum", 1);
}

tl_gpu_selection selectUnary (const tl_tensor* dst)
{
    if (tl_get_unary_op (dst) != TL_UNARY_OP_SILU || isHalf (dst))
        return { {}, TL_GPU_NOT_IMPLEMENTED };

    if (! (tl_is_contiguous (dst->src[0])))
        return refuse ("tl_is_contiguous (dst->src[0])");
    return onePass ("silu", tl_nelements_padded (dst));
}

tl_gpu_selection selectAdamStep (const tl_tensor* dst)
{
    if (! (tl_is_contiguous (dst)))
        return refuse ("tl_is_contiguous (dst)");

    for (const auto* source : dst->src)
        if (! (source == nullptr || tl_is_contiguous (source)))
            return refuse ("source == nullptr || tl_is_contiguous (source)");

    if (isHalf (dst))
        return overRows (dst, "special_adam_step_pf16", halfPair);

    const auto groups = groupsFor (tl_nelements_padded (dst), single);
    return isInPlace (dst) ? onePass ("special_adam_step_inplace", groups) : onePass ("special_adam_step", groups);
}

tl_gpu_selection selectConvolution (const tl_tensor* dst)
{
    if (! (1 == dst->op_params[0]))
        return refuse ("1 == dst->op_params[0]");
    if (! (0 == dst->op_params[1]))
        return refuse ("0 == dst->op_params[1]");

    const auto d0 = tl_get_op_params<tl_conv_params> (dst).d0;
    const auto nk = dst->src[0]->ne[2], output_len = dst->ne[0];
    const auto real_input_len = output_len + d0 * (nk - 1);
    const auto* injected = dst->src[3];

    if (isHalf (dst))
    {
        const bool isAligned =
            real_input_len == dst->src[1]->ne[0] && (injected == nullptr || injected->ne[0] == output_len);
        return isAligned && d0 % halfPair == 0 ? overRows (dst, "conv_1d_small_kern_div_no_offs_pf16", halfPair)
                                               : overRows (dst, "conv_1d_small_kern_pf16", halfPair);
    }

    if (nk == 1)
    {
        if (! (0 == dst->op_params[3]))
            return refuse ("0 == dst->op_params[3]");
        return overRows (dst, "conv_1d_small_kern_simpl", single);
    }

    if (! (real_input_len == dst->src[1]->ne[0]))
        return refuse ("real_input_len == dst->src[1]->ne[0]");

    if (injected != nullptr)
        if (! (output_len == dst->src[3]->ne[0]))
            return refuse ("output_len == dst->src[3]->ne[0]");

    return d0 % floatVector == 0 ? overRows (dst, "conv_1d_small_kern_no_offsets", floatVector)
                                 : overRows (dst, "conv_1d_small_kern_no_offset_small_dil", single);
}

tl_gpu_selection selectInputGradient (const tl_tensor* dst)
{
    if (! isHalf (dst) && tl_get_op_params<tl_conv_back_params> (dst).d0 % floatVector == 0)
        return overRows (dst, "conv_1d_small_kern_back_input_large_dil", floatVector);

    return overRows (dst, { "conv_1d_small_kern_back_input", "conv_1d_small_kern_back_input_pf16" });
}

tl_gpu_selection selectFilterGradient (const tl_tensor* dst)
{
    if (! (dst->ne[3] == 1))
        return refuse ("dst->ne[3] == 1");
    const auto outputs = dst->ne[0], inputs = dst->ne[1], taps = dst->ne[2];

    if (isHalf (dst))
        return onePass ("conv_1d_small_kern_back_filter_pf16", taps, (outputs + 1) / halfPair, inputs);

    if (taps > 1)
        return onePass ("conv_1d_small_kern_back_filter", taps, outputs, inputs);

    if (outputs * inputs > largestStagedFilter)
        return onePass ("conv_1d_small_kern_back_filter_nk1", outputs, inputs);

    if (! ((tl_nbytes (dst) * dst->src[0]->ne[2]) <= PLACEHOLDER_BUFFER_SIZE))
        return refuse ("(tl_nbytes (dst) * dst->src[0]->ne[2]) <= PLACEHOLDER_BUFFER_SIZE");
    return { { { "conv_1d_small_kern_back_filter_stage1", { taps, outputs, dst->src[0]->ne[2] * inputs } },
               { "conv_1d_small_kern_back_filter_stage2", { taps, outputs, inputs } } } };
}

tl_gpu_selection selectBiasGradient (const tl_tensor* dst)
{
    if (! (dst->ne[0] == 1))
        return refuse ("dst->ne[0] == 1");
    if (! (dst->ne[2] == 1))
        return refuse ("dst->ne[2] == 1");
    if (! (dst->ne[3] == 1))
        return refuse ("dst->ne[3] == 1");

    if (isHalf (dst))
        return onePass ("conv_1d_small_kern_back_bias_pf16", dst->ne[1]);

    if (! ((4 * dst->ne[1] * dst->src[0]->ne[2] * tl_element_size (dst)) <= PLACEHOLDER_BUFFER_SIZE))
        return refuse ("(4 * dst->ne[1] * dst->src[0]->ne[2] * tl_element_size (dst)) <= PLACEHOLDER_BUFFER_SIZE");
    return { { { "conv_1d_small_kern_back_bias_stage1", { dst->ne[1], dst->src[0]->ne[2], 1 } },
               { "conv_1d_small_kern_back_bias_stage2", { dst->ne[1], 1, 1 } } } };
}

tl_gpu_selection selectByOperation (const tl_tensor* dst)
{
    switch (dst->op)
    {
        case TL_OP_ADD: return overRows (dst, { "add", "add_pf16" });
        case TL_OP_ADD_AND_TRIM: return overRows (dst, { "add_and_trim", "add_and_trim_pf16" });
        case TL_OP_ACC: return overRows (dst, { "acc", "acc_pf16" });
        case TL_OP_MUL: return overRows (dst, { "mul", "mul_pf16" });
        case TL_OP_REPEAT: return overRows (dst, { "repeat", "repeat_pf16" });
        case TL_OP_SUB: return overStorage (dst, { "sub", "sub_pf16" }, single);
        case TL_OP_SQR: return overStorage (dst, { "sqr", "sqr_pf16" }, single);
        case TL_OP_ADD_AND_TANH_BACK:
            if (! (dst->ne[3] == 1))
                return refuse ("dst->ne[3] == 1");
            return overStorage (dst, { "add_and_tanh_back", "add_and_tanh_back_pf16" }, floatVector);
        case TL_OP_SCALE: return selectScale (dst);
        case TL_OP_SUM: return selectSum (dst);
        case TL_OP_UNARY: return selectUnary (dst);
        case TL_OP_SPECIAL_ADAM_STEP: return selectAdamStep (dst);
        case TL_OP_CONV_1D_SMALL_KERN: return selectConvolution (dst);
        case TL_OP_CONV_1D_SMALL_KERN_BACK_INPUT: return selectInputGradient (dst);
        case TL_OP_CONV_1D_SMALL_KERN_BACK_FILTER: return selectFilterGradient (dst);
        case TL_OP_CONV_1D_SMALL_KERN_BACK_BIAS: return selectBiasGradient (dst);
        default: return { {}, TL_GPU_NOT_IMPLEMENTED };
    }
}

bool onlyChangesLayout (tl_op op)
{
    return op == TL_OP_NONE || op == TL_OP_RESHAPE || op == TL_OP_VIEW || op == TL_OP_PERMUTE || op == TL_OP_TRANSPOSE;
}

/** No kernel mixes types, but Adam's state is always in single precision. */
tl_type typeOfSource (const tl_tensor* dst, int index)
{
    constexpr int firstMoment = 2;
    return dst->op == TL_OP_SPECIAL_ADAM_STEP && index >= firstMoment ? TL_TYPE_F32 : dst->type;
}
} // namespace

tl_gpu_selection tl_gpu_select_kernels (const tl_tensor* dst)
{
    if (onlyChangesLayout (dst->op))
        return {};

    if (! (dst->type == TL_TYPE_F32 || dst->type == TL_TYPE_F16))
        return refuse ("dst->type == TL_TYPE_F32 || dst->type == TL_TYPE_F16");
    if (! (dst->nb[0] == tl_element_size (dst)))
        return refuse ("dst->nb[0] == tl_element_size (dst)");
    const auto selection = selectByOperation (dst);

    if (selection.refusal != nullptr)
        return selection;

    for (int src_idx = 0; src_idx < TL_MAX_SRC; ++src_idx)
    {
        const auto* source = dst->src[src_idx];

        if (source == nullptr)
            continue;

        if (! (source->type == typeOfSource (dst, src_idx)))
            return refuse ("source->type == typeOfSource (dst, src_idx)");
        if (! (source->nb[0] == tl_element_size (source)))
            return refuse ("source->nb[0] == tl_element_size (source)");

        if (source->data == dst->data
            && ! (src_idx == 0 && (dst->op == TL_OP_SCALE || dst->op == TL_OP_SPECIAL_ADAM_STEP)))
            return refuse ("src_idx == 0 && (dst->op == TL_OP_SCALE || dst->op == TL_OP_SPECIAL_ADAM_STEP)");
    }

    for (const auto& pass : selection.passes)
        if (! (std::ranges::max (pass.workgroups) <= mostWorkgroups))
            return refuse ("std::ranges::max (pass.workgroups) <= mostWorkgroups");

    return selection;
}
