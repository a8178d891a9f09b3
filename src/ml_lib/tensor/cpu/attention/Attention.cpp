#include "ml_lib/tensor/cpu/attention/AttentionKernels.h"
#include "ml_lib/tensor/cpu/attention/SoftMax.h"
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

namespace tl_kernels
{
namespace
{
/** The dot products of one row with the first rows of a plane. Rows of halves are taken two at a time. */
template <typename Element>
void dotWithRows (const tl_tensor* t, RowIndex first, std::int64_t numRows, std::int64_t n, const Element* y,
                  float* results)
{
    const auto rowAt = [&] (std::int64_t i) { return rowOf<Element> (t, { i, first.i2, first.i3 }); };
    std::int64_t i = 0;

    if constexpr (std::is_same_v<Element, tl_fp16_t>)
        for (; i + TL_VEC_DOT_UNROLL <= numRows; i += TL_VEC_DOT_UNROLL)
            tl_vec_dot_f16_unroll (n, t->nb[1], results + i, rowAt (i), y);

    for (; i < numRows; ++i)
        results[i] = dotOf (n, rowAt (i), y);
}

/** The operands of attention: N queries and M keys with D elements each, and D rows of M values. */
struct Heads
{
    explicit Heads (const tl_tensor* dst)
        : q (dst->src[0]),
          k (dst->src[1]),
          v (dst->src[2]),
          mask (tl_get_op_params_i32 (dst, 0))
    {
        TL_ASSERT_AS (mask == 0 || mask == 1, "false");
        TL_ASSERT (P >= 0);

        for (const auto* operand : { q, k, v })
            TL_ASSERT (operand->nb[0] == tl_type_size (q->type));

        TL_ASSERT_AS (k->ne[0] == D, "nek0 == D");
        TL_ASSERT_AS (v->ne[1] == D, "nev1 == D");
        requireOrderedFloats (dst);
    }

    /** How much a query attends to each key that it may see. Returns the number of those. */
    template <typename Element, float (*exponential) (float)>
    std::int64_t weigh (RowIndex query, float* weights) const
    {
        const auto visible = mask != 0 ? P + query.i1 + 1 : M;
        dotWithRows (k, tiledInto (k, query), visible, D, rowOf<Element> (q, query), weights);
        tl_vec_scale_f32 (visible, weights, scale);
        softMaxOfRow<exponential> (visible, weights, weights);
        return visible;
    }

    const tl_tensor *q, *k, *v;
    std::int32_t mask;
    std::int64_t D = q->ne[0], N = q->ne[1], M = k->ne[1], P = M - N;
    float scale = 1 / std::sqrt (static_cast<float> (D));
};

/** The gradients of q, k and v, which follow each other in the result without row padding. */
struct PackedGradients
{
    PackedGradients (const tl_tensor* dst, const Heads& heads)
        : q (packedTensor (heads.q->ne, TL_TYPE_F32, dst->data)),
          k (packedTensor (heads.k->ne, TL_TYPE_F32, endOf (q))),
          v (packedTensor (heads.v->ne, TL_TYPE_F32, endOf (k)))
    {
    }

    static float* endOf (const tl_tensor& t)
    {
        return tl_element (&t, 0) + tl_padded_length (tl_nelements (&t), t.type);
    }

    tl_tensor q, k, v;
};

void addGradientsOfQuery (const Heads& heads, RowIndex query, const float* d, const PackedGradients& gradients,
                          float* scratch)
{
    auto *weights = scratch, *scoreGradients = scratch + heads.M;
    const auto visible = heads.weigh<float, exactExp> (query, weights);
    const auto inHead = [&] (std::int64_t i1) { return RowIndex { i1, query.i2 % heads.k->ne[2], query.i3 }; };

    tl_vec_set_f32 (visible, scoreGradients, 0);

    for (std::int64_t i = 0; i < heads.D; ++i)
    {
        tl_vec_mad_f32 (visible, scoreGradients, rowOf (heads.v, inHead (i)), d[i]);
        tl_vec_mad_f32 (visible, rowOf (&gradients.v, inHead (i)), weights, d[i]);
    }

    softMaxBackOfRow (visible, scoreGradients, scoreGradients, weights);
    tl_vec_scale_f32 (visible, scoreGradients, heads.scale);

    for (std::int64_t j = 0; j < visible; ++j)
    {
        tl_vec_mad_f32 (heads.D, rowOf (&gradients.q, query), rowOf (heads.k, inHead (j)), scoreGradients[j]);
        tl_vec_mad_f32 (heads.D, rowOf (&gradients.k, inHead (j)), rowOf (heads.q, query), scoreGradients[j]);
    }
}

std::int64_t paddedKeyCount (const tl_tensor* node)
{
    return tl_padded_length (node->src[1]->ne[1], TL_TYPE_F32);
}
} // namespace

std::size_t attentionWorkSize (const tl_tensor* node, int n_tasks)
{
    return 2 * sizeof (float) * paddedKeyCount (node) * n_tasks;
}

void attention (const tl_compute_params& params, tl_tensor* dst)
{
    const Heads heads (dst);
    TL_ASSERT (tl_are_same_shape (dst, heads.q));
    auto* weights = workSliceOf (params, 2 * heads.M);
    auto* halfWeights = reinterpret_cast<tl_fp16_t*> (weights + heads.M);

    forEachRow (params, dst,
                [&] (RowIndex query)
                {
                    const auto head = tiledInto (heads.v, query);

                    if (heads.q->type == TL_TYPE_F16)
                    {
                        const auto visible = heads.weigh<tl_fp16_t, tableExp> (query, weights);
                        tl_fp32_to_fp16_row (weights, halfWeights, visible);
                        dotWithRows (heads.v, head, heads.D, visible, halfWeights, rowOf (dst, query));
                    }
                    else
                    {
                        requireF32 (heads.q);
                        const auto visible = heads.weigh<float, exactExp> (query, weights);
                        dotWithRows (heads.v, head, heads.D, visible, weights, rowOf (dst, query));
                    }
                });
}

std::size_t attentionBackWorkSize (const tl_tensor* node, int n_tasks)
{
    return 4 * sizeof (float) * std::max (node->src[0]->ne[0], paddedKeyCount (node)) * n_tasks;
}

// Split by the heads of k: each query belongs to one of them, so no two tasks add to the same gradient.
void attentionBack (const tl_compute_params& params, tl_tensor* dst)
{
    const Heads heads (dst);
    const auto* d = dst->src[3];
    requireF32 (heads.q);
    TL_ASSERT (tl_are_same_shape (d, heads.q) && d->nb[0] == sizeof (float));

    if (params.type == TL_TASK_INIT)
    {
        tl_set_zero (dst);
        return;
    }

    const PackedGradients gradients (dst, heads);
    const auto keyHeads = heads.k->ne[2];
    const auto share = chunkOf (params, keyHeads * heads.k->ne[3]);

    for (auto head = share.begin; head < share.end; ++head)
    {
        for (auto iq2 = head % keyHeads; iq2 < heads.q->ne[2]; iq2 += keyHeads)
        {
            for (std::int64_t iq1 = 0; iq1 < heads.N; ++iq1)
            {
                const RowIndex query { iq1, iq2, head / keyHeads };
                addGradientsOfQuery (heads, query, rowOf (d, query), gradients, workSliceOf (params, 2 * heads.M));
            }
        }
    }
}

std::size_t feedForwardWorkSize (const tl_tensor* node, int n_tasks)
{
    return 2 * sizeof (float) * node->src[1]->ne[1] * n_tasks;
}

void feedForward (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *a = dst->src[0], *b0 = dst->src[1], *b1 = dst->src[2], *c0 = dst->src[3], *c1 = dst->src[4];
    const auto D = a->ne[0], M = b0->ne[1];

    for (const auto* halves : { a, b0, c0 })
        TL_ASSERT (halves->type == TL_TYPE_F16 && halves->nb[0] == sizeof (tl_fp16_t));

    for (const auto* bias : { b1, c1 })
        TL_ASSERT (bias->nb[0] == sizeof (float) && bias->ne[1] == 1);

    TL_ASSERT (tl_are_same_shape (dst, a));
    TL_ASSERT (b0->ne[0] == D && b1->ne[0] == M);
    TL_ASSERT (c0->ne[0] == M && c0->ne[1] == D && c1->ne[0] == D);
    requireOrderedFloats (dst);

    auto* hidden = workSliceOf (params, 2 * M);
    auto* activations = reinterpret_cast<tl_fp16_t*> (hidden + M);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    dotWithRows (b0, {}, M, D, rowOf<tl_fp16_t> (a, row), hidden);
                    tl_vec_acc_f32 (M, hidden, rowOf (b1, {}));
                    tl_fp32_to_fp16_row (hidden, activations, M);
                    tl_vec_gelu_f16 (M, activations, activations);
                    dotWithRows (c0, {}, D, M, activations, rowOf (dst, row));
                    tl_vec_acc_f32 (D, rowOf (dst, row), rowOf (c1, {}));
                });
}
} // namespace tl_kernels
