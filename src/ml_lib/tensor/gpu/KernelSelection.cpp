/*
 * Decides which kernels compute a node and with how many workgroups, or gives the text of a
 * condition that rules the node out. tl_gpu_select_kernels tests the destination, lets
 * selectByOperation hand the node to the selector for its operation, and then tests the sources
 * and the size of the passes. Many selectors pair a list of conditions with a function that makes
 * the passes, which runs only when the conditions hold. Nothing is recorded or changed here, so
 * the same answer serves to ask for support and to compute.
 */
#include "ml_lib/tensor/gpu/KernelSelection.h"

#include "ml_lib/tensor/gpu/ParameterBlock.h"
#include "ml_lib/tensor/ops/Training.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>

namespace
{
/** A selection that names the condition that the operation failed. */
tl_gpu_selection refuse (const char* unmetCondition)
{
    return { {}, unmetCondition };
}

// groupsFor counts on this many invocations in a workgroup, so it must agree with the size that
// the kernels declare.
constexpr std::int64_t groupSize = 256;
constexpr std::int64_t mostWorkgroups = 65535; // in each dimension
constexpr std::int64_t largestStagedFilter = 32;

/** The elements that one invocation computes. */
constexpr std::int64_t single = 1, halfPair = 2, floatVector = 4;

/** No kernel mixes types, but Adam's state is always in single precision. */
tl_type typeOfSource (const tl_tensor* dst, int index)
{
    constexpr int firstMoment = 2;
    return dst->op == TL_OP_SPECIAL_ADAM_STEP && index >= firstMoment ? TL_TYPE_F32 : dst->type;
}

std::int64_t getRequiredInputLength (const tl_tensor* dst)
{
    // The filter reaches d0 * (taps - 1) elements past the last output: 100 outputs with a d0 of 4
    // and 3 taps need 100 + 4 * 2 = 108 inputs.
    const auto d0 = tl_get_op_params<tl_conv_params> (dst).d0;
    return dst->ne[0] + d0 * (dst->src[0]->ne[2] - 1);
}

/** What a kernel needs of a node, of one of its sources or of one of its passes, and the text of a refusal for it. */
template <typename... Subject>
struct Condition
{
    const char* text;
    bool (*holds) (Subject...);
};

using NodeCondition = Condition<const tl_tensor*>;
using SourceCondition = Condition<const tl_tensor*, int>;

template <int dimension>
bool isOne (const tl_tensor* dst)
{
    return dst->ne[dimension] == 1;
}

template <int source>
bool isSourceContiguous (const tl_tensor* dst)
{
    // An absent source fails the condition, so naming a source in a list also demands that it is
    // there.
    return dst->src[source] != nullptr && tl_is_contiguous (dst->src[source]);
}

// Each condition once, under the library's own assertion text.
// clang-format off
constexpr NodeCondition
    hasOneBlock { "dst->ne[3] == 1", isOne<3> },
    hasOneColumn { "dst->ne[0] == 1", isOne<0> },
    hasOneMatrix { "dst->ne[2] == 1", isOne<2> },
    isContiguous { "tl_is_contiguous(dst)", [] (const tl_tensor* dst) { return tl_is_contiguous (dst); } },
    isSource0Contiguous { "tl_is_contiguous(dst->src[0])", isSourceContiguous<0> },
    isSource1Contiguous { "tl_is_contiguous(dst->src[1])", isSourceContiguous<1> },
    isSource2Contiguous { "tl_is_contiguous(dst->src[2])", isSourceContiguous<2> },
    isSource3Contiguous { "tl_is_contiguous(dst->src[3])", isSourceContiguous<3> },
    isSource4Contiguous { "tl_is_contiguous(dst->src[4])", isSourceContiguous<4> },
    hasStrideOne { "1 == dst->op_params[0]", [] (const tl_tensor* dst) { return 1 == dst->op_params[0]; } },
    hasNoPadding { "0 == dst->op_params[1]", [] (const tl_tensor* dst) { return 0 == dst->op_params[1]; } },
    appliesNoTanh { "0 == dst->op_params[3]", [] (const tl_tensor* dst) { return 0 == dst->op_params[3]; } },
    hasTheWholeInput { "real_input_len == dst->src[1]->ne[0]",
        [] (const tl_tensor* dst) { return getRequiredInputLength (dst) == dst->src[1]->ne[0]; } },
    injectsAsManyAsItGives { "output_len == dst->src[3]->ne[0]",
        [] (const tl_tensor* dst) { return dst->src[3] == nullptr || dst->ne[0] == dst->src[3]->ne[0]; } },
    fitsTheFilterStages { "(tl_nbytes(dst)*dst->src[0]->ne[2]) <= PLACEHOLDER_BUFFER_SIZE",
        [] (const tl_tensor* dst) { return (tl_nbytes (dst) * dst->src[0]->ne[2]) <= PLACEHOLDER_BUFFER_SIZE; } },
    fitsTheBiasStages { "(4*dst->ne[1]*dst->src[0]->ne[2] *tl_element_size(dst)) <= PLACEHOLDER_BUFFER_SIZE",
        [] (const tl_tensor* dst)
        { return (4 * dst->ne[1] * dst->src[0]->ne[2] * tl_element_size (dst)) <= PLACEHOLDER_BUFFER_SIZE; } },
    hasAKernelsType { "dst->type == TL_TYPE_F32 || dst->type == TL_TYPE_F16",
        [] (const tl_tensor* dst) { return dst->type == TL_TYPE_F32 || dst->type == TL_TYPE_F16; } },
    hasPackedElements {
        "ctx->tensor_dimension_operation_params_host[i].tensor_dimension_params[TL_GPU_DST_BINDING_INDEX].nb[0] == 1",
        [] (const tl_tensor* dst) { return dst->nb[0] == tl_element_size (dst); } };

// To be applied only to sources that are present, as these read the source without a test for
// null.
constexpr SourceCondition
    sourceHasTheNodesType { "source->type == typeOfSource (dst, src_idx)",
        [] (const tl_tensor* dst, int index) { return dst->src[index]->type == typeOfSource (dst, index); } },
    sourceHasPackedElements {
        "ctx->tensor_dimension_operation_params_host[i].tensor_dimension_params[src_idx].nb[0] == 1",
        [] (const tl_tensor* dst, int index) { return dst->src[index]->nb[0] == tl_element_size (dst->src[index]); } },
    sharesOnlyWhatItComputesInPlace {
        "src_idx == 0 && is_op_inplace_which_src == -1 && (dst->op == TL_OP_SCALE || dst->op == TL_OP_SPECIAL_ADAM_STEP)",
        [] (const tl_tensor* dst, int index)
        {
            // Scale and the Adam step may write over source 0; any other source that starts at the
            // destination's address is refused.
            return dst->src[index]->data != dst->data
                   || (index == 0 && (dst->op == TL_OP_SCALE || dst->op == TL_OP_SPECIAL_ADAM_STEP));
        } };

constexpr Condition<const tl_gpu_pass&> fitsTheWorkgroupLimit {
    "std::ranges::max (pass.workgroups) <= mostWorkgroups",
    [] (const tl_gpu_pass& pass) { return std::ranges::max (pass.workgroups) <= mostWorkgroups; } };
// clang-format on

/** The text of the first condition that is not met, or null when all are. */
template <typename... Subject>
const char* findUnmet (std::initializer_list<Condition<Subject...>> conditions,
                       std::type_identity_t<Subject>... subject)
{
    for (const auto& condition : conditions)
        if (! condition.holds (subject...))
            return condition.text;

    return nullptr;
}

/** Refuses the node with the first condition that it does not meet, or else makes its selection. */
template <typename Select>
tl_gpu_selection provided (const tl_tensor* dst, std::initializer_list<NodeCondition> conditions, Select&& select)
{
    if (const auto* unmet = findUnmet (conditions, dst))
        return refuse (unmet);

    return select();
}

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
    // Rounds up, so that a partly filled workgroup is counted: 1000 elements take 4 groups at
    // width 1, 2 at width 2 and 1 at width 4. No elements give no groups.
    return (count + width * groupSize - 1) / (width * groupSize);
}

tl_gpu_selection onePass (tl_gpu_kernel kernel, std::int64_t x, std::int64_t y = 1, std::int64_t z = 1)
{
    return { { { kernel, { x, y, z } } } };
}

tl_gpu_selection overRows (const tl_tensor* dst, tl_gpu_kernel kernel, std::int64_t width)
{
    // Workgroups share out ne[0] along x, while y and z count rows and matrices. No dimension is
    // left for ne[3], so it must be 1. A node of 1000 x 8 x 2 floats at width 1 gives 4 x 8 x 2
    // workgroups.
    return provided (dst, { hasOneBlock },
                     [&] { return onePass (kernel, groupsFor (dst->ne[0], width), dst->ne[1], dst->ne[2]); });
}

tl_gpu_selection overRows (const tl_tensor* dst, Variants kernels)
{
    return isHalf (dst) ? overRows (dst, kernels.halves, halfPair) : overRows (dst, kernels.floats, single);
}

/** A half-precision kernel takes twice the floats' width. Its conditions name every source that it reads. */
tl_gpu_selection overStorage (const tl_tensor* dst, Variants kernels, std::int64_t width,
                              std::initializer_list<NodeCondition> conditions)
{
    return provided (dst, conditions,
                     [&]
                     {
                         // The tensor is taken as one run of elements whatever its shape, which is
                         // why the callers demand contiguity. At a width of 4, 4096 floats take 4
                         // workgroups, and 4096 halves take 2, because each invocation covers 8.
                         const auto n = tl_nelements_padded (dst);
                         return isHalf (dst) ? onePass (kernels.halves, groupsFor (n, halfPair * width))
                                             : onePass (kernels.floats, groupsFor (n, width));
                     });
}

tl_gpu_selection selectScale (const tl_tensor* dst)
{
    // In place, the source's binding holds only a placeholder, so it takes a kernel that reads its
    // input from the destination.
    const auto kernels =
        isInPlace (dst) ? Variants { "scale_inplace", "scale_inplace_pf16" } : Variants { "scale", "scale_pf16" };
    return overStorage (dst, kernels, floatVector, { isContiguous, isSource0Contiguous });
}

tl_gpu_selection selectSum (const tl_tensor* dst)
{
    // A single workgroup is dispatched whatever the tensor's size, so the workgroup limit cannot
    // refuse a sum.
    return provided (dst, { isSource0Contiguous },
                     [&] { return isHalf (dst) ? onePass ("sum_pf16", 1) : onePass ("sum", 1); });
}

tl_gpu_selection selectUnary (const tl_tensor* dst)
{
    // Among the unary functions only SILU has a kernel, and only for floats.
    if (tl_get_unary_op (dst) != TL_UNARY_OP_SILU || isHalf (dst))
        return { {}, TL_GPU_NOT_IMPLEMENTED };

    // The element count is the workgroup count here, without division by groupSize, so more than
    // 65535 padded elements are refused.
    return provided (dst, { isSource0Contiguous }, [&] { return onePass ("silu", tl_nelements_padded (dst)); });
}

tl_gpu_selection selectAdamStep (const tl_tensor* dst)
{
    // The half-precision kernel also needs source 4, and it goes over rows, so ne[3] must be 1 as
    // well.
    if (isHalf (dst))
        return provided (dst,
                         { isContiguous, isSource0Contiguous, isSource1Contiguous, isSource2Contiguous,
                           isSource3Contiguous, isSource4Contiguous },
                         [&] { return overRows (dst, "special_adam_step_pf16", halfPair); });

    return provided (
        dst, { isContiguous, isSource0Contiguous, isSource1Contiguous, isSource2Contiguous, isSource3Contiguous },
        [&]
        {
            const auto groups = groupsFor (tl_nelements_padded (dst), single);
            return isInPlace (dst) ? onePass ("special_adam_step_inplace", groups)
                                   : onePass ("special_adam_step", groups);
        });
}

tl_gpu_selection selectConvolution (const tl_tensor* dst)
{
    if (const auto* unmet = findUnmet ({ hasStrideOne, hasNoPadding }, dst))
        return refuse (unmet);

    const auto d0 = tl_get_op_params<tl_conv_params> (dst).d0;
    const auto nk = dst->src[0]->ne[2];

    if (isHalf (dst))
    {
        // Here the two conditions choose a kernel and refuse nothing: a node that fails them falls
        // back to the second kernel. With both met, a d0 of 4 takes the first kernel and a d0 of 3
        // the second.
        const bool isAligned = hasTheWholeInput.holds (dst) && injectsAsManyAsItGives.holds (dst);
        return isAligned && d0 % halfPair == 0 ? overRows (dst, "conv_1d_small_kern_div_no_offs_pf16", halfPair)
                                               : overRows (dst, "conv_1d_small_kern_pf16", halfPair);
    }

    // With one tap the filter does not reach past the outputs, and the input length is not tested.
    // This is also the only path that tests op_params[3].
    if (nk == 1)
        return provided (dst, { appliesNoTanh }, [&] { return overRows (dst, "conv_1d_small_kern_simpl", single); });

    return provided (dst, { hasTheWholeInput, injectsAsManyAsItGives },
                     [&]
                     {
                         // A d0 that is a multiple of 4 allows four floats for each invocation: a
                         // d0 of 8 takes width 4, while a d0 of 6 goes one element at a time.
                         return d0 % floatVector == 0
                                    ? overRows (dst, "conv_1d_small_kern_no_offsets", floatVector)
                                    : overRows (dst, "conv_1d_small_kern_no_offset_small_dil", single);
                     });
}

tl_gpu_selection selectInputGradient (const tl_tensor* dst)
{
    // The same rule for d0 as in selectConvolution, but for floats only. Halves have one kernel
    // for every d0.
    if (! isHalf (dst) && tl_get_op_params<tl_conv_back_params> (dst).d0 % floatVector == 0)
        return overRows (dst, "conv_1d_small_kern_back_input_large_dil", floatVector);

    return overRows (dst, { "conv_1d_small_kern_back_input", "conv_1d_small_kern_back_input_pf16" });
}

tl_gpu_selection selectFilterGradient (const tl_tensor* dst)
{
    if (const auto* unmet = findUnmet ({ hasOneBlock }, dst))
        return refuse (unmet);

    const auto outputs = dst->ne[0], inputs = dst->ne[1], taps = dst->ne[2];

    // Outputs are taken in pairs and rounded up: 7 outputs give 4 workgroups in y.
    if (isHalf (dst))
        return onePass ("conv_1d_small_kern_back_filter_pf16", taps, (outputs + 1) / halfPair, inputs);

    if (taps > 1)
        return onePass ("conv_1d_small_kern_back_filter", taps, outputs, inputs);

    // Filters with more than one tap have returned by now. 8 outputs and 8 inputs make 64, above
    // 32, and take one pass; 4 and 8 make exactly 32 and go through two stages.
    if (outputs * inputs > largestStagedFilter)
        return onePass ("conv_1d_small_kern_back_filter_nk1", outputs, inputs);

    return provided (
        dst, { fitsTheFilterStages },
        [&]
        {
            // Passes are recorded in the order of this list, so the first stage must stay first.
            return tl_gpu_selection { {
                { "conv_1d_small_kern_back_filter_stage1", { taps, outputs, dst->src[0]->ne[2] * inputs } },
                { "conv_1d_small_kern_back_filter_stage2", { taps, outputs, inputs } },
            } };
        });
}

tl_gpu_selection selectBiasGradient (const tl_tensor* dst)
{
    // With the other dimensions equal to 1, ne[1] is the number of elements, and the passes below
    // count nothing else of the destination.
    if (const auto* unmet = findUnmet ({ hasOneColumn, hasOneMatrix, hasOneBlock }, dst))
        return refuse (unmet);

    if (isHalf (dst))
        return onePass ("conv_1d_small_kern_back_bias_pf16", dst->ne[1]);

    // The condition allows for four values for each element and each step of source 0's ne[2]: 16
    // floats with an ne[2] of 3 take 4 * 16 * 3 * 4 = 768 bytes.
    return provided (dst, { fitsTheBiasStages },
                     [&]
                     {
                         return tl_gpu_selection { {
                             { "conv_1d_small_kern_back_bias_stage1", { dst->ne[1], dst->src[0]->ne[2], 1 } },
                             { "conv_1d_small_kern_back_bias_stage2", { dst->ne[1], 1, 1 } },
                         } };
                     });
}

tl_gpu_selection selectByOperation (const tl_tensor* dst)
{
    // Operations that go over rows set no condition of contiguity, while those over storage name
    // each tensor that must be contiguous. A new operation needs a case here, or it is refused as
    // not implemented.
    switch (dst->op)
    {
        case TL_OP_ADD: return overRows (dst, { "add", "add_pf16" });
        case TL_OP_ADD_AND_TRIM: return overRows (dst, { "add_and_trim", "add_and_trim_pf16" });
        case TL_OP_ACC: return overRows (dst, { "acc", "acc_pf16" });
        case TL_OP_MUL: return overRows (dst, { "mul", "mul_pf16" });
        case TL_OP_REPEAT: return overRows (dst, { "repeat", "repeat_pf16" });
        case TL_OP_SUB:
            return overStorage (dst, { "sub", "sub_pf16" }, single,
                                { isContiguous, isSource0Contiguous, isSource1Contiguous });
        case TL_OP_SQR: return overStorage (dst, { "sqr", "sqr_pf16" }, single, { isContiguous, isSource0Contiguous });
        case TL_OP_ADD_AND_TANH_BACK:
            return overStorage (dst, { "add_and_tanh_back", "add_and_tanh_back_pf16" }, floatVector,
                                { isContiguous, isSource0Contiguous, isSource1Contiguous, hasOneBlock });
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
} // namespace

tl_gpu_selection tl_gpu_select_kernels (const tl_tensor* dst)
{
    // An empty selection without a refusal counts as support, and tl_gpu_graph_compute passes over
    // such a node.
    if (onlyChangesLayout (dst->op))
        return {};

    // The selectors treat whatever is not half precision as floats, so other types must be refused
    // before they run.
    if (const auto* unmet = findUnmet ({ hasAKernelsType, hasPackedElements }, dst))
        return refuse (unmet);

    const auto selection = selectByOperation (dst);

    if (selection.refusal != nullptr)
        return selection;

    // Tested after the selection, so an operation without a kernel is reported as such and not by
    // a condition on its sources.
    for (int index = 0; index < TL_MAX_SRC; ++index)
        if (dst->src[index] != nullptr)
            if (const auto* unmet = findUnmet (
                    { sourceHasTheNodesType, sourceHasPackedElements, sharesOnlyWhatItComputesInPlace }, dst, index))
                return refuse (unmet);

    // The counts are known only now. One pass above the limit refuses the whole node: 70000 rows
    // in overRows would need 70000 workgroups in y.
    for (const auto& pass : selection.passes)
        if (const auto* unmet = findUnmet ({ fitsTheWorkgroupLimit }, pass))
            return refuse (unmet);

    return selection;
}
