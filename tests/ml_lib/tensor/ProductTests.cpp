/*
 * Checks matrix products, block formats, convolutions and resizing against plain loops. A test
 * fills its operands in a Workbench, builds a node, runs it with compute and hands the result to
 * expectElements, which asks a lambda for the value at each index. These lambdas sum in double and
 * read the operands with at. Block tensors go through widened first, so that their decoded values
 * can be read in the same way.
 */
#include "Workbench.h"

namespace
{
using Index = const tl_extents&;
using Tensor = tl_tensor*;

// The copy node converts while it is computed, so the result already holds its data when it is
// returned.
Tensor converted (Workbench& w, Tensor a, tl_type type)
{
    return w.compute (tl_cpy (w.ctx, a, tl_new_tensor (w.ctx, type, TL_MAX_DIMS, a->ne.data())));
}

/** A matrix of any type as floats. */
Tensor widened (Workbench& w, Tensor matrix)
{
    // Row numbers 0, 1, 2 and so on select the whole matrix in its own order; the row lookup is
    // what decodes the blocks to floats.
    auto* rows = tl_new_tensor_1d (w.ctx, TL_TYPE_I32, matrix->ne[1]);

    for (int i = 0; i < matrix->ne[1]; ++i)
        tl_set_f32_1d (rows, i, (float) i);

    return w.compute (tl_get_rows (w.ctx, matrix, rows));
}

// valuesOfA holds a in readable form, and is a itself for plain types. Both operands need the same
// ne[0], over which the sum runs, and b's plane count must be a multiple of a's.
void expectProduct (Workbench& w, Tensor a, Tensor valuesOfA, Tensor b, double tolerance)
{
    const auto expected = [&] (Index i)
    {
        // Each plane of a serves a run of b's planes. With 2 planes in a and 4 in b the divisor is
        // 2, so planes 0 and 1 use plane 0 of a, and 2 and 3 use plane 1.
        const auto plane = i[2] / (b->ne[2] / a->ne[2]);
        return sumOf (a->ne[0],
                      [&] (auto k) {
                          return at (valuesOfA, { k, i[0], plane }) * at (b, { k, i[1], i[2] });
                      });
    };

    expectElements (w.compute (tl_mul_mat (w.ctx, a, b)), { a->ne[1], b->ne[1], b->ne[2], 1 }, expected, tolerance);
}

// Here the shared axis is ne[1], and the two row lengths become the axes of the result.
void expectOuterProduct (Workbench& w, Tensor a, Tensor valuesOfA, Tensor b)
{
    const auto expected = [&] (Index i) {
        return sumOf (a->ne[1], [&] (auto k) { return at (valuesOfA, { i[0], k, i[2] }) * at (b, { i[1], k, i[2] }); });
    };

    expectElements (w.compute (tl_out_prod (w.ctx, a, b)), { a->ne[0], b->ne[0], b->ne[2], 1 }, expected);
}

// Stands for zero padding around the first two axes. The last two indices are not checked and must
// be in range.
double atOrZero (const tl_tensor* t, Index i)
{
    return i[0] >= 0 && i[0] < t->ne[0] && i[1] >= 0 && i[1] < t->ne[1] ? at (t, i) : 0;
}

template <typename Term>
double sumOverKernel (const tl_extents& taps, Term term)
{
    // Splits a flat count into three indices, the first running fastest. For taps { 3, 1, 3 }, n =
    // 7 gives 1, 0 and 2. A fourth extent is ignored.
    return sumOf (taps[0] * taps[1] * taps[2],
                  [&] (auto n) { return term (n % taps[0], n / taps[0] % taps[1], n / taps[0] / taps[1]); });
}

constexpr double halfTolerance = 3e-3;
} // namespace

TEST (Products, MatchPlainLoopsOnBothPaths)
{
    Workbench w;

    for (const auto type : { TL_TYPE_F32, TL_TYPE_F16 })
    {
        // Rows of 37 elements and odd row counts leave a rest after vector steps of 4, 8 or 16.
        for (const auto& [rowsOfA, rowsOfB] : { std::pair { 33, 35 }, { 37, 2 }, { 5, 19 } })
        {
            auto* a = w.random ({ 37, rowsOfA, 2, 1 }, -1, 1, type);
            expectProduct (w, a, a, w.random ({ 37, rowsOfB, 4, 1 }), type == TL_TYPE_F16 ? halfTolerance : 1e-5);
        }
    }

    auto* a = w.random ({ 7, 33, 2, 1 });
    expectOuterProduct (w, a, a, w.random ({ 27, 33, 2, 1 }));
}

TEST (Blocks, EachFormatKeepsValuesWithinItsStepAndComputesWithThem)
{
    // The second number bounds the error of storing a value between -1 and 1. For B5M, 32 levels
    // over that range lie 2/31 apart, so rounding to the nearest is off by at most 1/31.
    for (const auto& [type, step] : { std::pair { TL_TYPE_B4S, 1 / 8.0 },
                                      { TL_TYPE_B4M, 1 / 15.0 },
                                      { TL_TYPE_B5S, 1 / 16.0 },
                                      { TL_TYPE_B5M, 1 / 31.0 },
                                      { TL_TYPE_B8S, 1 / 254.0 } })
    {
        SCOPED_TRACE (type);
        Workbench w;
        auto *original = w.random ({ 64, 33, 1, 1 }), *addend = w.random (original->ne, 0, 0.2f);
        auto *blocks = converted (w, original, type), *values = widened (w, blocks);
        // Sums reach 1.2 where the originals reach 1, which stretches the step by up to as much;
        // the factor 1.25 covers that. The init capture is there because not every compiler lets a
        // lambda capture a structured binding.
        const auto expectNear = [&, step = step] (Tensor t, auto expected)
        { expectElements (widened (w, w.compute (t)), original->ne, expected, 1.25 * step); };

        expectNear (blocks, [&] (Index i) { return at (original, i); });
        // The sums are compared with the decoded values, not the originals, so that only the error
        // of storing the result again counts.
        expectNear (tl_add (w.ctx, blocks, addend), [&] (Index i) { return at (values, i) + at (addend, i); });
        expectNear (tl_add1 (w.ctx, blocks, tl_new_f32 (w.ctx, 0.2f)), [&] (Index i) { return at (values, i) + 0.2; });

        expectProduct (w, blocks, values, w.random ({ 64, 32, 1, 1 }), 1e-5);
        expectProduct (w, blocks, values, w.random ({ 64, 3, 2, 1 }), 0.04);
        expectOuterProduct (w, blocks, values, w.random ({ 5, 33, 1, 1 }));
    }
}

TEST (Blocks, LevelsLieInTheirNibblesAndFifthBits)
{
    // A scale of 1 and a minimum of 0, so that element j has the level j.
    std::array<float, 32> ramp;
    // Levels 0 to 31 each occur once, and 31 spacings over a range of 31 give the scale of 1.
    std::iota (ramp.begin(), ramp.end(), 0.0f);
    std::vector<std::uint8_t> bytes (24), expected { 0x00, 0x3C, 0, 0, 0, 0, 0xFF, 0xFF };

    // Byte j holds two levels with the same low four bits, j and j + 16. For j = 5 these are 5 and
    // 21 (0x15), so the byte is 0x55.
    for (int j = 0; j < 16; ++j)
        expected.push_back (std::uint8_t (0x11 * j));

    tl_get_type_traits (TL_TYPE_B5M).from_float (ramp.data(), bytes.data(), 32);
    EXPECT_EQ (bytes, expected);
}

TEST (Convolutions, MatchPlainLoopsFusedStagedAndTransposed)
{
    Workbench w;
    auto* ctx = w.ctx;
    auto *signal = w.random ({ 21, 3, 1, 1 }), *batch = w.random ({ 21, 3, 2, 1 });

    for (const auto type : { TL_TYPE_F32, TL_TYPE_F16 })
    {
        auto* kernel = w.random ({ 3, 3, 5, 1 }, -1, 1, type);
        const double tolerance = type == TL_TYPE_F16 ? halfTolerance : 1e-5;
        const auto correlation = [&] (Tensor x)
        {
            // Copies the pointers, because x is gone once the outer lambda has returned.
            return [=] (Index i)
            {
                return sumOverKernel (
                    { 3, 1, 3 },
                    [&] (auto k, auto, auto c) {
                        // Stride 2, dilation 3 and padding 2: output 0 reads samples -2, 1 and 4,
                        // the first of them as zero. The length is (21 + 4 - 6 - 1) / 2 + 1 = 10.
                        return at (kernel, { k, c, i[1] }) * atOrZero (x, { 2 * i[0] + 3 * k - 2, c, i[2] });
                    });
            };
        };

        expectElements (w.compute (tl_conv_1d (ctx, kernel, signal, { 2, 2, 3 })), { 10, 5, 1, 1 },
                        correlation (signal), tolerance);

        if (type == TL_TYPE_F16)
            expectElements (
                w.compute (tl_conv_1d_stage_1 (ctx, kernel, tl_conv_1d_stage_0 (ctx, kernel, batch, { 2, 2, 3 }))),
                { 10, 5, 2, 1 }, correlation (batch), tolerance);

        auto* wide = w.random ({ 7, 5, 1, 1 });
        const auto spread = [&] (Index i)
        {
            return sumOverKernel ({ 7, 1, 5 },
                                  [&] (auto t, auto, auto c) {
                                      // Each input sample adds a whole kernel, shifted by 2 per
                                      // sample. Output 4 gets tap 2 from sample 1 and tap 0 from
                                      // sample 2; the length is 6 * 2 + 3 = 15.
                                      return at (wide, { t, c }) * atOrZero (kernel, { i[0] - 2 * t, i[1], c });
                                  });
        };
        // Computing the node twice catches a kernel that adds to what the first run left instead
        // of clearing its result.
        expectElements (w.compute (w.compute (tl_conv_transpose_1d (ctx, kernel, wide, 2))), { 15, 3, 1, 1 }, spread,
                        tolerance);
    }

    auto *kernel = w.random ({ 3, 2, 3, 4 }, -1, 1, TL_TYPE_F16), *images = w.random ({ 9, 7, 3, 2 }),
         *image = w.random ({ 5, 3, 4, 1 });
    // As the lambda below uses them: strides 2 and 1, paddings 1 and 2, dilations 1 and 3. All
    // pairs differ, so swapped axes would show.
    const tl_conv_2d_params p { 2, 1, 1, 2, 1, 3 };

    const auto correlation = [&] (Index i)
    {
        return sumOverKernel (kernel->ne,
                              [&] (auto x, auto y, auto c) {
                                  return at (kernel, { x, y, c, i[2] })
                                         * atOrZero (images, { 2 * i[0] + x - 1, i[1] + 3 * y - 2, c, i[3] });
                              });
    };

    const auto spread = [&] (Index i)
    {
        return sumOverKernel (
            image->ne,
            [&] (auto x, auto y, auto c) {
                return at (image, { x, y, c }) * atOrZero (kernel, { i[0] - 2 * x, i[1] - 2 * y, i[2], c });
            });
    };

    for (auto* node : { tl_conv_2d (ctx, kernel, images, p),
                        tl_conv_2d_stage_1 (ctx, kernel, tl_conv_2d_stage_0 (ctx, kernel, images, p)) })
        expectElements (w.compute (node), { 5, 8, 4, 2 }, correlation, halfTolerance);

    expectElements (w.compute (tl_conv_transpose_2d (ctx, kernel, image, 2)), { 11, 6, 3, 1 }, spread, halfTolerance);
}

TEST (Resizing, PoolsWholeWindowsAndRepeatsPixels)
{
    Workbench w;
    // Width 7 and height 5 are no multiples of the windows, so the last column and row are
    // dropped: 7 / 2 = 3, 7 / 3 = 2 and 5 / 2 = 2.
    auto* a = w.random ({ 7, 5, 3, 2 });

    const auto larger = [&] (Index i) {
        return std::max (at (a, { 2 * i[0], i[1], i[2], i[3] }), at (a, { 2 * i[0] + 1, i[1], i[2], i[3] }));
    };
    const auto mean = [&] (Index i) {
        return sumOf (6, [&] (auto n) { return at (a, { 3 * i[0] + n % 3, 2 * i[1] + n / 3, i[2], i[3] }) / 6; });
    };

    expectElements (w.compute (tl_pool_1d (w.ctx, a, TL_OP_POOL_MAX, 2)), { 3, 5, 3, 2 }, larger);
    expectElements (w.compute (tl_pool_2d (w.ctx, a, TL_OP_POOL_AVG, 3, 2)), { 2, 2, 3, 2 }, mean);
    expectElements (w.compute (tl_upscale (w.ctx, a, 3)), { 21, 15, 3, 2 },
                    [&] (Index i) {
                        return at (a, { i[0] / 3, i[1] / 3, i[2], i[3] });
                    });
}
