/*
 * Runs a dilated one-dimensional convolution over batches of multi-channel float rows, and
 * computes its gradients for the input, the filter and the bias. The kernels check shapes and
 * strides, split the items or channels with chunkOf, and mostly describe each piece as a
 * Correlation or FilterGradient for compute to evaluate. The input gradient reuses the forward
 * pass's Correlation, with the taps walked backwards and the channel strides swapped. The filter
 * gradient takes two passes over one work buffer: a gradient per batch item, then their sum.
 * Filter and bias sums run in a fixed order, so splitting into tasks does not alter their
 * rounding.
 */
#include "ml_lib/tensor/cpu/training/SmallConvolution.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/cpu/training/Correlation.h"
#include "ml_lib/tensor/ops/Training.h"

#include <algorithm>

namespace tl_kernels
{
namespace
{
// Strides are counted in floats here, not bytes, because they step float pointers.
std::int64_t strideOf (const tl_tensor* t, int dimension)
{
    return static_cast<std::int64_t> (t->nb[dimension] / sizeof (float));
}

/** The channels of one batch item from a sample on; none for an absent tensor. */
template <typename Sample = const float>
Channels<Sample> channelsOf (const tl_tensor* t, std::int64_t item, std::int64_t firstSample = 0)
{
    if (t == nullptr)
        return {};

    return { tl_element (t, firstSample, 0, item), strideOf (t, 1), t->ne[1] };
}

/** The end of a signal, as the taps read it for an output of some length. */
TappedSignal tapEndOf (const tl_tensor* signal, std::int64_t item, std::int64_t length, std::int64_t taps, int dilation)
{
    // Aligns the last output with the signal's last sample. With 10 samples, 3 taps, dilation 2
    // and length 4, start is 10 - 4 - 4 = 2: output 0 reads samples 2, 4 and 6, and output 3 reads
    // 5, 7 and 9. A negative start would read before the row.
    const auto start = signal->ne[0] - dilation * (taps - 1) - length;
    TL_ASSERT (start >= 0);
    return { channelsOf (signal, item, start), taps, dilation };
}

// Shared by the forward pass and the input and filter gradients. Sources 2 and 3 may be absent.
// Stride 1 and padding 0 are required because the sample arithmetic in tapEndOf and
// computeInputGradient has no term for either.
void checkOperands (const tl_tensor* dst, int s0, int p0)
{
    const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
    const auto *src2 = dst->src[2], *src3 = dst->src[3];

    TL_ASSERT (src0->type == TL_TYPE_F32);
    TL_ASSERT (src1->type == TL_TYPE_F32);
    TL_ASSERT (dst->type == TL_TYPE_F32);

    if (src2 != nullptr)
        TL_ASSERT (src2->type == TL_TYPE_F32);

    if (src3 != nullptr)
    {
        TL_ASSERT (src3->type == TL_TYPE_F32);
        TL_ASSERT (src3->nb[0] == sizeof (float));
    }

    TL_ASSERT (s0 == 1);
    TL_ASSERT (p0 == 0);
    TL_ASSERT (nb00 == sizeof (float));
    TL_ASSERT (nb10 == sizeof (float));
    TL_ASSERT (nb0 == sizeof (float));
}

/** Floats from one item's filter gradient to the next in the work buffer: tasks share no cache line. */
std::int64_t itemStrideOf (const tl_tensor* filterGradient)
{
    return tl_nelements (filterGradient) + CACHE_LINE_SIZE / sizeof (float);
}

// Rows lie packed in an item's gradient, at row * ne[0], whatever row strides dst has. Each row
// starts from zero and takes the items in rising order, since float addition can round differently
// in another order. Every item's area is read, so all of them must have been computed before.
void sumItemGradients (const float* gradients, std::int64_t numItems, tl_tensor* dst)
{
    for (std::int64_t row = 0; row < tl_nrows (dst); ++row)
    {
        auto* result = rowOf (dst, rowIndexOf (dst, row));
        tl_vec_set_f32 (dst->ne[0], result, 0);

        for (std::int64_t item = 0; item < numItems; ++item)
            tl_vec_acc_f32 (dst->ne[0], result, gradients + item * itemStrideOf (dst) + row * dst->ne[0]);
    }
}

/** The sources of a 1x1 convolution as a mix for one item's output of some length. */
Mix mixOf (const tl_tensor* mix, std::int64_t item, std::int64_t length)
{
    if (mix == nullptr)
        return {};

    // With a single tap, an output sample depends on one input sample only, so taking the last
    // samples of the signal lines both ends up.
    const auto *filter = mix->src[0], *signal = mix->src[1];
    TL_ASSERT (filter->ne[2] == 1 && filter->type == TL_TYPE_F32 && signal->type == TL_TYPE_F32);
    TL_ASSERT (filter->nb[0] == sizeof (float) && signal->nb[0] == sizeof (float));
    return { channelsOf (signal, item, signal->ne[0] - length), tl_element (filter, 0), 1, strideOf (filter, 1) };
}

void convolve (const tl_compute_params& params, tl_tensor* dst, const tl_tensor* mix, const TrimmedSum& sum)
{
    const auto *filter = dst->src[0], *signal = dst->src[1], *bias = dst->src[2];
    // A mix replaces source 3, whose samples are then not read, though checkOperands still looks
    // at its type and stride.
    const auto* injected = mix == nullptr ? dst->src[3] : nullptr;
    const auto conv = tl_get_op_params<tl_conv_params> (dst);
    checkOperands (dst, conv.s0, conv.p0);
    // The filter's axes are output channels, input channels and taps, in that order, which is why
    // strides 1 and 2 step the inputs and the taps below.
    TL_ASSERT_AS (filter->ne[1] == signal->ne[1], "input_channels == ne11");
    TL_ASSERT_AS (filter->ne[0] == dst->ne[1], "output_channels == ne1");
    TL_ASSERT_AS (signal->ne[2] == dst->ne[2], "nr == ne2");

    const auto length = dst->ne[0];
    // Tasks split the batch, so each item's output and sum are written by one task alone.
    const auto items = chunkOf (params, dst->ne[2]);

    // The sum takes the last samples.
    const auto sumLength = sum.result != nullptr ? sum.result->ne[0] : 0;

    if (sum.result != nullptr)
    {
        // The sum may be shorter than the output: with length 100 and sumLength 60, sumStart is
        // 40, and output samples 40 to 99 meet the last 60 samples of the other tensor.
        TL_ASSERT (sumLength <= length && sum.other->ne[0] >= sumLength && sum.result->ne[1] == dst->ne[1]
                   && sum.other->ne[1] == dst->ne[1] && sum.result->ne[2] == dst->ne[2]
                   && sum.other->ne[2] == dst->ne[2]);
        TL_ASSERT (sum.result->nb[0] == sizeof (float) && sum.other->nb[0] == sizeof (float));
    }

    for (auto item = items.begin; item < items.end; ++item)
        compute (Correlation {
            .signal = tapEndOf (signal, item, length, filter->ne[2], conv.d0),
            .weights = tl_element (filter, 0),
            .outputStride = 1,
            .inputStride = strideOf (filter, 1),
            .tapStride = strideOf (filter, 2),
            .bias = channelsOf (bias, 0),
            .injected = channelsOf (injected, item, injected != nullptr ? injected->ne[0] - length : 0),
            .mix = mixOf (mix, item, length),
            .applyTanh = conv.apply_tanh != 0,
            .output = channelsOf<float> (dst, item),
            .other = channelsOf (sum.other, item, sum.other != nullptr ? sum.other->ne[0] - sumLength : 0),
            .sum = channelsOf<float> (sum.result, item),
            .sumStart = length - sumLength,
            .length = length });
}

// Operands and parameters come from node, storage from dst; for the plain kernel they are the same
// tensor. Equal shape and strides make the layout checks on node hold for dst too. Source 2, if
// present, enters each stretch as the injected signal, from the sample where the stretch begins.
void computeInputGradient (const tl_compute_params& params, const tl_tensor* node, tl_tensor* dst,
                           const AddedRows& added)
{
    const auto *filter = node->src[0], *gradient = node->src[1], *src2 = node->src[2];
    const auto [s0, p0, dilation, accumulate] = tl_get_op_params<tl_conv_back_params> (node);
    TL_ASSERT ((accumulate == (src2 != NULL)));
    checkOperands (node, s0, p0);
    TL_ASSERT (tl_are_same_shape (node, dst) && dst->nb == node->nb);
    TL_ASSERT_AS (filter->ne[1] == dst->ne[1], "input_channels == ne1");
    TL_ASSERT_AS (filter->ne[0] == gradient->ne[1], "output_channels == ne11");
    TL_ASSERT_AS (gradient->ne[2] == dst->ne[2], "nr == ne2");

    const auto numTaps = filter->ne[2], gradientLength = gradient->ne[0];
    const auto items = chunkOf (params, dst->ne[2]);

    // Tap k carries the gradient to the samples from k * dilation on. Over each stretch that the same taps reach,
    // that is a correlation backwards in time with the channels' roles swapped.
    const auto windowBegin = added.values != nullptr ? added.start : dst->ne[0];
    // Without added rows the window is empty and sits at the end of the row, so both clamps below
    // give the same value and nothing is added.
    const auto windowEnd = added.values != nullptr ? windowBegin + added.values->ne[0] : dst->ne[0];

    for (auto item = items.begin; item < items.end; ++item)
    {
        // With dilation 2, 3 taps and 3 gradient samples, the 7 input samples split into [0, 2)
        // for tap 0, [2, 3) for taps 0 and 1, [3, 4) for tap 1, [4, 5) for taps 1 and 2, and [5,
        // 7) for tap 2.
        for (std::int64_t begin = 0, end = 0; begin < dst->ne[0]; begin = end)
        {
            // Sample n receives tap k only while n - k * dilation lies inside the gradient. Taps
            // before firstTap have run past its end, and those from endTap on have not begun.
            const auto firstTap = begin < gradientLength ? 0 : (begin - gradientLength) / dilation + 1;
            const auto endTap = std::min (begin / dilation + 1, numTaps);
            // The stretch stops where firstTap runs out of gradient or the next tap sets in,
            // whichever comes first. Both lie beyond begin, so the loop advances.
            end = std::min (firstTap * dilation + gradientLength, endTap < numTaps ? endTap * dilation : dst->ne[0]);

            // The added rows that fall into this stretch.
            const auto addedBegin = std::clamp (windowBegin, begin, end), addedEnd = std::clamp (windowEnd, begin, end);
            // A window [30, 80) meets a stretch [0, 40) in samples 30 to 39 and a stretch [40,
            // 100) in 40 to 79, the latter reading the added rows from their sample 10 on.
            const bool adds = addedBegin < addedEnd;
            // A dilation larger than the gradient's length leaves gaps that no tap reaches. With
            // dilation 4 and 2 gradient samples, the stretch at 2 has firstTap 1 and endTap 1, and
            // the difference would be -2; 0 keeps the pointer inside the row.
            const auto firstSample = firstTap < endTap ? begin - firstTap * dilation : 0;
            compute (Correlation { .signal = { channelsOf (gradient, item, firstSample), endTap - firstTap, -dilation },
                                   .weights = tl_element (filter, 0, 0, firstTap),
                                   .outputStride = strideOf (filter, 1),
                                   .inputStride = 1,
                                   .tapStride = strideOf (filter, 2),
                                   .injected = channelsOf (src2, item, begin),
                                   .addend = adds ? channelsOf (added.values, item, addedBegin - windowBegin)
                                                  : Channels<const float> {},
                                   .addendStart = addedBegin - begin,
                                   .addendEnd = addedEnd - begin,
                                   .addsZero = added.addsZeroOutside,
                                   .output = channelsOf<float> (dst, item, begin),
                                   .length = end - begin });
        }
    }
}
} // namespace

void smallConv (const tl_compute_params& params, tl_tensor* dst)
{
    convolve (params, dst, nullptr, {});
}

void smallConvWith (const tl_compute_params& params, tl_tensor* dst, const tl_tensor* mix, const TrimmedSum& sum)
{
    convolve (params, dst, mix, sum);
}

void smallConvBackInput (const tl_compute_params& params, tl_tensor* dst)
{
    computeInputGradient (params, dst, dst, {});
}

void smallConvBackInputAdding (const tl_compute_params& params, const tl_tensor* node, tl_tensor* result,
                               const AddedRows& added)
{
    computeInputGradient (params, node, result, added);
}

// Here dst has the filter's shape, so its ne[2] is the number of taps.
void smallConvBackFilter (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *signal = dst->src[0], *gradient = dst->src[1];
    const auto conv = tl_get_op_params<tl_conv_back_params> (dst);
    checkOperands (dst, conv.s0, conv.p0);
    TL_ASSERT_AS (signal->ne[1] == dst->ne[1], "input_channels == ne1");
    TL_ASSERT_AS (gradient->ne[1] == dst->ne[0], "output_channels == ne0");
    TL_ASSERT_AS (gradient->ne[2] == signal->ne[2], "nr == ne02");

    auto* itemGradients = static_cast<float*> (params.wdata);

    // This pass reads what the compute pass left in wdata, so both need the same buffer, sized by
    // smallConvBackFilterWorkSize.
    if (params.type == TL_TASK_FINALIZE)
        return sumItemGradients (itemGradients, signal->ne[2], dst);

    const auto items = chunkOf (params, signal->ne[2]);

    for (auto item = items.begin; item < items.end; ++item)
        compute (FilterGradient { .signal = tapEndOf (signal, item, gradient->ne[0], dst->ne[2], conv.d0),
                                  .gradient = channelsOf (gradient, item),
                                  .length = gradient->ne[0],
                                  .result = itemGradients + item * itemStrideOf (dst) });
}

// The size follows the batch items, not the tasks, so the second argument is ignored. Three items
// with a filter gradient of 768 elements take 3 * 768 floats plus three cache lines.
std::size_t smallConvBackFilterWorkSize (const tl_tensor* node, int)
{
    return sizeof (float) * itemStrideOf (node) * node->src[0]->ne[2];
}

// Tasks split the channels rather than the items, so one task carries a channel's whole sum and no
// partial sums need joining.
void smallConvBackBias (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    TL_ASSERT (src0->type == TL_TYPE_F32);
    TL_ASSERT (dst->type == TL_TYPE_F32);
    requireFloatRows (dst);

    // Each channel's sum runs in order from 0 over the items and their samples.
    constexpr std::int64_t groupSize = mostRowsInOrder;
    const auto channels = chunkOf (params, dst->ne[1]);

    for (auto first = channels.begin; first < channels.end; first += groupSize)
    {
        // A task's last group may be smaller: in groups of 8, 20 channels would leave 4. Only that
        // many row pointers are then set.
        const auto count = std::min (groupSize, channels.end - first);
        float totals[groupSize] {};

        for (std::int64_t item = 0; item < src0->ne[2]; ++item)
        {
            const float* rows[groupSize];

            for (std::int64_t c = 0; c < count; ++c)
                rows[c] = tl_element (src0, 0, first + c, item);

            addRowsInOrder (totals, rows, count, src0->ne[0]);
        }

        for (std::int64_t c = 0; c < count; ++c)
            *tl_element (dst, 0, first + c) = totals[c];
    }
}
} // namespace tl_kernels
