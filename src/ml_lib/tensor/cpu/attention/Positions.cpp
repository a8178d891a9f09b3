#include "ml_lib/tensor/cpu/attention/AttentionKernels.h"
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/ops/Attention.h"
#include "ml_lib/tensor/ops/Gradients.h"

#include <bit>
#include <cmath>

namespace tl_kernels
{
namespace
{
constexpr int splitHalvesMode = 2, blockMode = 4;

/** Rotates the pairs of one row. Each pair turns less than the one before it. */
template <typename Element>
class RowRotation
{
public:
    RowRotation (const tl_tensor* dst, RowIndex row)
        : p (tl_get_op_params<tl_rope_params> (dst)),
          isInverse (dst->op == TL_OP_ROPE_BACK),
          ne0 (dst->ne[0]),
          position (static_cast<float> (*tl_element<std::int32_t> (dst->src[1], row.i2))),
          x (rowOf<Element> (dst->src[0], row)),
          y (rowOf<Element> (dst, row))
    {
    }

    void run()
    {
        std::copy_n (x, ne0, y); // for the elements that belong to no pair

        if ((p.mode & blockMode) != 0 && ! isInverse)
            rotateBlocks();
        else if ((p.mode & splitHalvesMode) != 0)
            rotateSplitHalves();
        else
            rotateNeighbours();
    }

private:
    void rotateBlocks()
    {
        TL_ASSERT (ne0 / 4 + 3 * half <= ne0);
        const auto lastPosition = static_cast<float> (p.n_ctx - 2);
        float theta = std::min (position, lastPosition), blockTheta = position - theta;

        for (std::int64_t i = 0; i < ne0 / 4; ++i, theta *= thetaScale, blockTheta *= thetaScale)
        {
            rotate (i, i + half, theta);
            rotate (i + p.n_dims, i + 3 * half, blockTheta);
        }
    }

    void rotateSplitHalves()
    {
        float theta = p.freq_scale * position;

        for (std::int64_t start = 0; start + p.n_dims <= ne0; start += p.n_dims)
            for (auto i = start; i < start + half; ++i, theta *= thetaScale)
                rotate (i, i + half, theta);
    }

    void rotateNeighbours()
    {
        float theta = p.freq_scale * position;

        for (std::int64_t i = 0; i + 1 < ne0; i += 2, theta *= thetaScale)
            rotate (i, i + 1, theta, zetaAt (i));
    }

    /** The decay with the position, which only floats have. */
    float zetaAt (std::int64_t i) const
    {
        if (p.xpos_base == 0 || std::is_same_v<Element, tl_fp16_t>)
            return 1;

        constexpr float shift = 0.4f;
        const float place = static_cast<float> (i) / static_cast<float> (ne0);
        const float zeta = std::pow ((place + shift) / (1 + shift), position / p.xpos_base);
        return p.xpos_down != 0 ? 1 / zeta : zeta;
    }

    void rotate (std::int64_t first, std::int64_t second, float theta, float zeta = 1)
    {
        const float cosine = zeta * std::cos (theta), sine = zeta * std::sin (isInverse ? -theta : theta);
        const float a = tl_to_float (x[first]), b = tl_to_float (x[second]);
        y[first] = tl_from_float<Element> (a * cosine - b * sine);
        y[second] = tl_from_float<Element> (a * sine + b * cosine);
    }

    const tl_rope_params p;
    const bool isInverse;
    const std::int64_t ne0, half = p.n_dims / 2;
    const float position, thetaScale = std::pow (p.freq_base, -2.0f / static_cast<float> (p.n_dims));
    const Element* const x;
    Element* const y;
};

/** The heads up to a power of two take a geometric series, and the others the values between its terms. */
float slopeOfHead (const tl_alibi_params& p, std::int64_t head)
{
    const auto regularHeads = static_cast<float> (std::bit_floor (static_cast<unsigned> (p.n_head)));
    const auto k = static_cast<float> (head);
    return std::exp2 (-p.max_bias / regularHeads * (k < regularHeads ? k + 1 : k - regularHeads + 0.5f));
}
} // namespace

void rotaryEmbedding (const tl_compute_params& params, tl_tensor* dst)
{
    const auto n_dims = tl_get_op_params<tl_rope_params> (dst).n_dims;
    const auto ne0 = dst->ne[0];
    TL_ASSERT (dst->src[0]->nb[0] == tl_element_size (dst));
    TL_ASSERT (n_dims > 0 && n_dims <= ne0);
    TL_ASSERT (n_dims % 2 == 0);

    withFloatOrHalf (dst, [&]<typename Element> (Element)
                     { forEachRow (params, dst, [&] (RowIndex row) { RowRotation<Element> (dst, row).run(); }); });
}

void linearBiases (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    const auto p = tl_get_op_params<tl_alibi_params> (dst);
    TL_ASSERT (! tl_is_quantized (src0->type) && src0->nb[0] == tl_element_size (src0));
    TL_ASSERT_AS (p.n_head == src0->ne[2], "n_head == ne2");

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    const float slope = slopeOfHead (p, row.i2 + row.i3 * p.n_head);
                    auto* y = rowOf (dst, row);
                    rowToFloats (src0, row, y);

                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                        y[i] += static_cast<float> (i) * slope;
                });
}

void getRelativePositions (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];

    if (src0->type != TL_TYPE_F16)
        TL_UNSUPPORTED();

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                        elementOf<tl_fp16_t> (dst, i, row) =
                            *tl_element<tl_fp16_t> (src0, i, dst->ne[1] - 1 - row.i1 + row.i2);
                });
}

void addRelativePositions (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *relH = dst->src[1], *relW = dst->src[2];
    requireFloatRows (dst);
    requireF32 (relH);
    requireF32 (relW);

    if (params.type == TL_TASK_INIT)
        return copyFirstSource (dst);

    const auto side = relH->ne[0];
    const auto blocks = chunkOf (params, tl_nrows (relH));

    for (auto block = blocks.begin; block < blocks.end; ++block)
    {
        const auto row = rowIndexOf (relH, block);

        for (std::int64_t y = 0; y < side; ++y)
            for (std::int64_t x = 0; x < side; ++x)
                logicalElementOf (dst, (block * side + y) * side + x) +=
                    elementOf (relW, y, row) + elementOf (relH, x, row);
    }
}
} // namespace tl_kernels
