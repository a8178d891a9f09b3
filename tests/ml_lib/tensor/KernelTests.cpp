/*
 * Checks the results of tensor operations, element by element, against formulas written as plain
 * loops in the tests. A test builds nodes on a Workbench, has it compute one, and passes the
 * result to expectElements with the expected shape and a function from a place to its value. The
 * first two tests are tables of such nodes, while group norm, argmax, the convolution and Adam
 * have tests of their own. The helpers at the top give the broadcast, row mean and row power that
 * the formulas share.
 */
#include "Workbench.h"

namespace
{
using Index = const tl_extents&;

// A row of 37 is no multiple of 2, 4, 8 or 16, so a loop that works on such blocks is left with a
// remainder. The shape has 37 · 3 · 5 · 2 = 1110 elements, a count the sums and the copy to 10 by
// 111 rely on.
constexpr tl_extents shape { 37, 3, 5, 2 };
// Half precision keeps 11 significant bits, so rounding a value between 2 and 4 can shift it by
// about 0.001.
constexpr double halfTolerance = 2e-3;

/** The element of a smaller tensor that is tiled over a place. */
double tiled (const tl_tensor* t, Index i)
{
    // An extent of 1 always maps to 0: for a tensor of 1, 3, 1, 2 the place 20, 2, 4, 1 becomes 0,
    // 2, 0, 1. Places inside a full-sized tensor stay as they are.
    return at (t, { i[0] % t->ne[0], i[1] % t->ne[1], i[2] % t->ne[2], i[3] % t->ne[3] });
}

// Covers the whole row that holds the place, so i[0] is ignored and callers may pass 0 for it.
template <typename Term>
double sumOverRow (const tl_tensor* t, Index i, Term term)
{
    return sumOf (t->ne[0], [&] (std::int64_t i0) { return term (at (t, { i0, i[1], i[2], i[3] })); });
}

double rowMean (const tl_tensor* t, Index i)
{
    return sumOverRow (t, i, std::identity {}) / (double) t->ne[0];
}

// The mean of the squares. Less the squared mean it gives the variance: for a row of 1 and 3 that
// is 5 - 4 = 1.
double rowPower (const tl_tensor* t, Index i)
{
    return sumOverRow (t, i, [] (double x) { return x * x; }) / (double) t->ne[0];
}
} // namespace

// The nodes share their sources but are computed one at a time. Operations that write in place are
// therefore given a duplicate, since changing a itself would spoil the later cases. A node whose
// shape differs from the default must state its own.
TEST (Kernels, MatchPlainLoops)
{
    Workbench w;
    auto* ctx = w.ctx;
    // a takes both signs, for the functions that treat them differently, while b stays at 0.5 or
    // above, so it can be a divisor or go into sqrt and log.
    auto *a = w.random (shape, -2, 2), *b = w.random (shape, 0.5f, 2), *s = tl_new_f32 (ctx, 1.5f);
    auto *row = w.random ({ 37, 1, 5, 1 }), *column = w.random ({ 1, 3, 1, 2 }), *part = w.random ({ 30, 3, 5, 2 });
    auto *h = w.random (shape, -2, 2, TL_TYPE_F16), *patch = w.random ({ 6, 2, 1, 1 }),
         *turned = w.random ({ 3, 37, 5, 2 });
    const auto nb = a->nb;

    // The byte offset of 20 in the tl_acc cases is 5 floats, so the 30 columns of part cover
    // columns 5 to 34 and leave a margin on both sides.
    const auto inPart = [&] (Index i) {
        return i[0] >= 5 && i[0] < 35 ? at (part, { i[0] - 5, i[1], i[2], i[3] }) : 0;
    };
    const auto unary = [&] (tl_unary_op function) { return tl_unary (ctx, a, function); };
    const auto sigmoid = [] (double x) { return 1 / (1 + std::exp (-x)); };
    // Trimming keeps the last 21 columns of each operand, so the two are read from different
    // starts: 37 - 21 = 16 in a and 30 - 21 = 9 in part.
    const auto end = [] (const tl_tensor* t, Index i) { return at (t, { t->ne[0] - 21 + i[0], i[1], i[2], i[3] }); };

    const struct
    {
        tl_tensor* node;
        std::function<double (double a, double b, Index)> expected;
        double tolerance = 1e-5;
        tl_extents ne = shape;
    } cases[] {
        { tl_add (ctx, a, b), [] (double x, double y, Index) { return x + y; } },
        { tl_add (ctx, a, row), [&] (double x, double, Index i) { return x + tiled (row, i); } },
        { tl_add (ctx, a, column), [&] (double x, double, Index i) { return x + tiled (column, i); } },
        { tl_add (ctx, tl_transpose (ctx, turned), a),
          [&] (double x, double, Index i) {
              return x + at (turned, { i[1], i[0], i[2], i[3] });
          } },
        { tl_add (ctx, h, h), [&] (double, double, Index i) { return 2 * at (h, i); } },
        { tl_add (ctx, h, a), [&] (double x, double, Index i) { return x + at (h, i); }, halfTolerance },
        { tl_add1 (ctx, a, s), [] (double x, double, Index) { return x + 1.5; } },
        { tl_add1 (ctx, h, s), [&] (double, double, Index i) { return at (h, i) + 1.5; }, halfTolerance },
        { tl_sub (ctx, a, b), [] (double x, double y, Index) { return x - y; } },
        { tl_mul (ctx, a, row), [&] (double x, double, Index i) { return x * tiled (row, i); } },
        { tl_div (ctx, a, b), [] (double x, double y, Index) { return x / y; } },
        { tl_scale (ctx, a, s), [] (double x, double, Index) { return x * 1.5; } },
        { tl_scale_inplace (ctx, tl_dup (ctx, a), s), [] (double x, double, Index) { return x * 1.5; } },
        { tl_sqr (ctx, a), [] (double x, double, Index) { return x * x; } },
        { tl_sqrt (ctx, b), [] (double, double y, Index) { return std::sqrt (y); } },
        { tl_log (ctx, b), [] (double, double y, Index) { return std::log (y); } },
        { tl_sgn (ctx, a), [] (double x, double, Index) { return std::copysign (1.0, x); } },
        { tl_neg (ctx, a), [] (double x, double, Index) { return -x; } },
        { tl_step (ctx, a), [] (double x, double, Index) { return x > 0 ? 1.0 : 0.0; } },
        { unary (TL_UNARY_OP_ABS), [] (double x, double, Index) { return std::abs (x); } },
        { unary (TL_UNARY_OP_TANH), [] (double x, double, Index) { return std::tanh (x); } },
        { unary (TL_UNARY_OP_ELU), [] (double x, double, Index) { return x > 0 ? x : std::expm1 (x); } },
        { unary (TL_UNARY_OP_RELU), [] (double x, double, Index) { return std::max (x, 0.0); } },
        { unary (TL_UNARY_OP_GELU), [] (double x, double, Index) { return x * std::erfc (-x / std::sqrt (2)) / 2; },
          halfTolerance },
        { unary (TL_UNARY_OP_GELU_QUICK), [&] (double x, double, Index) { return x * sigmoid (1.702 * x); },
          halfTolerance },
        { unary (TL_UNARY_OP_SILU), [&] (double x, double, Index) { return x * sigmoid (x); }, halfTolerance },
        { tl_silu_back (ctx, a, b),
          [&] (double x, double y, Index) { return y * sigmoid (x) * (1 + x * sigmoid (-x)); }, halfTolerance },
        { tl_add_and_tanh (ctx, a, b), [] (double x, double y, Index) { return std::tanh (x + y); } },
        { tl_add_and_tanh_back (ctx, a, b), [] (double x, double y, Index) { return (1 - x * x) * y; } },
        { tl_add_and_trim (ctx, a, part, 21),
          [&] (double, double, Index i) { return end (a, i) + end (part, i); },
          1e-5,
          { 21, 3, 5, 2 } },
        { tl_acc (ctx, a, part, nb[1], nb[2], nb[3], 20, false),
          [&] (double x, double, Index i) { return x + inPart (i); } },
        { tl_acc (ctx, tl_dup_tensor (ctx, a), part, nb[1], nb[2], nb[3], 20, true),
          [&] (double, double, Index i) { return inPart (i); } },
        { tl_set (ctx, a, patch, nb[1], nb[2], nb[3], nb[1]),
          [&] (double x, double, Index i) {
              // The offset of nb[1] is one row, so the patch of 6 by 2 replaces the start of rows
              // 1 and 2, in the first plane only.
              return i[0] < 6 && i[1] > 0 && i[2] + i[3] == 0 ? at (patch, { i[0], i[1] - 1 }) : x;
          } },
        { tl_repeat (ctx, column, a), [&] (double, double, Index i) { return tiled (column, i); } },
        { tl_repeat (ctx, row, a), [&] (double, double, Index i) { return tiled (row, i); } },
        { tl_cpy (ctx, a, tl_dup_tensor (ctx, h)), [] (double x, double, Index) { return x; }, halfTolerance },
        { tl_cpy (ctx, h, tl_dup_tensor (ctx, a)), [&] (double, double, Index i) { return at (h, i); } },
        { tl_cpy (ctx, a, tl_new_tensor_2d (ctx, 10, 111)),
          [&] (double, double, Index i) { return tl_get_f32_1d (a, int (i[0] + 10 * i[1])); },
          0,
          { 10, 111, 1, 1 } },
        { tl_cont (ctx, tl_permute (ctx, a, 2, 0, 3, 1)),
          [&] (double, double, Index i) {
              // The permutation sends axes 0, 1, 2, 3 of a to 2, 0, 3, 1. Axis 0 of a is thus read
              // from i[2] and axis 1 from i[0], and the shape becomes 3, 2, 37, 5.
              return at (a, { i[2], i[0], i[3], i[1] });
          },
          0,
          { 3, 2, 37, 5 } },
        { tl_concat (ctx, a, b),
          [&] (double, double, Index i) { return tiled (i[2] < 5 ? a : b, i); },
          0,
          { 37, 3, 10, 2 } },
        { tl_sum (ctx, a),
          [&] (double, double, Index) { return sumOf (1110, [&] (auto n) { return tl_get_f32_1d (a, (int) n); }); },
          1e-5,
          { 1, 1, 1, 1 } },
        { tl_sum (ctx, h),
          [&] (double, double, Index) { return sumOf (1110, [&] (auto n) { return tl_get_f32_1d (h, (int) n); }); },
          halfTolerance,
          { 1, 1, 1, 1 } },
        { tl_sum_rows (ctx, a), [&] (double, double, Index i) { return 37 * rowMean (a, i); }, 1e-5, { 1, 3, 5, 2 } },
        { tl_mean (ctx, a), [&] (double, double, Index i) { return rowMean (a, i); }, 1e-5, { 1, 3, 5, 2 } },
        { tl_repeat_back (ctx, a, column),
          [&] (double, double, Index i) {
              // Folds back what a repeat would spread: one element of the result gathers 37
              // columns in 5 planes, or 185 values.
              return sumOf (5, [&] (auto i2) { return 37 * rowMean (a, { 0, i[1], i2, i[3] }); });
          },
          1e-5, column->ne },
        { tl_norm (ctx, a, 0.1f), [&] (double x, double, Index i)
          { return (x - rowMean (a, i)) / std::sqrt (rowPower (a, i) - std::pow (rowMean (a, i), 2) + 0.1); } },
        { tl_rms_norm (ctx, a, 0.1f),
          [&] (double x, double, Index i) { return x / std::sqrt (rowPower (a, i) + 0.1); } },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (&test - cases);
        // Some results have places outside a and b, such as row 110 of the copy to 10 by 111.
        // tiled wraps those, so the read stays in range, and such cases ignore the two values.
        const auto expected = [&] (Index i) { return test.expected (tiled (a, i), tiled (b, i), i); };
        expectElements (w.compute (test.node), test.ne, expected, test.tolerance);
    }
}

// Results this large are written past the caches, and from places that need not be aligned.
TEST (Kernels, LargeResultsMatchPlainLoopsToo)
{
    Workbench w (64);
    auto* ctx = w.ctx;
    // One tensor of this shape holds 1,065,740 floats, about 4.3 MB. A row takes 16396 bytes, 12
    // more than a multiple of 16, so even if the first row is aligned, the second is not.
    const tl_extents large { 4099, 2, 130, 1 };
    auto *a = w.random (large), *b = w.random (large), *part = w.random ({ 4000, 2, 130, 1 }),
         *longer = w.random ({ 4105, 2, 130, 1 });
    const auto nb = a->nb;
    // Three floats are 12 bytes, which puts the target off a 16-byte boundary. Columns 3 to 4002
    // are covered, and the 96 after them must stay as they were.
    const std::int64_t partStart = 3;

    const auto inPart = [&] (Index i) {
        return i[0] >= partStart && i[0] < partStart + part->ne[0] ? at (part, { i[0] - partStart, i[1], i[2] }) : 0;
    };

    const struct
    {
        tl_tensor* node;
        std::function<double (Index)> expected;
    } cases[] {
        { tl_add (ctx, a, b), [&] (Index i) { return at (a, i) + at (b, i); } },
        { tl_add_and_tanh_back (ctx, a, b), [&] (Index i) { return (1 - at (a, i) * at (a, i)) * at (b, i); } },
        { tl_add_and_trim (ctx, longer, a, large[0]),
          [&] (Index i) {
              return at (longer, { i[0] + 6, i[1], i[2] }) + at (a, i);
          } },
        { tl_acc (ctx, a, part, nb[1], nb[2], nb[3], partStart * sizeof (float), false),
          [&] (Index i) { return at (a, i) + inPart (i); } },
        { tl_acc (ctx, tl_dup_tensor (ctx, a), part, nb[1], nb[2], nb[3], partStart * sizeof (float), true), inPart },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (&test - cases);
        expectElements (w.compute (test.node), large, test.expected);
    }
}

TEST (Kernels, GroupNormJoinsChannelsAndLeavesAShortLastGroup)
{
    Workbench w;
    auto* a = w.random (shape);

    expectElements (w.compute (tl_group_norm (w.ctx, a, 4)), shape,
                    [&] (Index i)
                    {
                        // Five channels in 4 groups make 2 channels per group: 0 and 1, 2 and 3,
                        // then 4 alone. Channel 3 gives first = 2 and 6 rows, channel 4 only its
                        // own 3 rows.
                        const auto first = i[2] / 2 * 2, rows = first == 4 ? std::int64_t { 3 } : 6;
                        // Rows are equally long, so the average of a row measure is the measure of
                        // the whole group. r = 4 is row 1 of the group's second channel.
                        const auto over = [&] (auto measure) {
                            return sumOf (rows,
                                          [&] (auto r) {
                                              return measure (a, { 0, r % 3, first + r / 3, i[3] });
                                          })
                                   / (double) rows;
                        };

                        return (at (a, i) - over (rowMean))
                               / std::sqrt (over (rowPower) - std::pow (over (rowMean), 2) + 1e-6);
                    });
}

TEST (Kernels, ArgmaxFindsEachRowsLargest)
{
    Workbench w;
    auto* a = w.random ({ 5, 3, 1, 1 });

    // Puts a 2 in columns 4, 3 and 2 of rows 0, 1 and 2, so the answer differs by row. This relies
    // on the default random values staying below 2.
    for (int row = 0; row < 3; ++row)
        tl_set_f32_nd (a, 4 - row, row, 0, 0, 2);

    expectElements (w.compute (tl_argmax (w.ctx, a)), { 3, 1, 1, 1 }, [] (Index i) { return 4.0 - (double) i[0]; });
}

// Checks the layer without and with its options, then its gradients for input, filter and bias,
// against direct sums. The gradient operations are called on their own, with a random gy as the
// gradient that reaches the output.
TEST (Kernels, TheConvolutionAndItsGradientsMatchTheirSums)
{
    // Ragged lengths and channel counts, several tiles, taps that lie further apart than the output is long, and an
    // output of each item large enough to be written past the caches.
    const struct
    {
        // length must be at least dilation · (taps - 1) + outputLength, or start below turns
        // negative. The first case has a span of 4 and a start of 10 - 4 - 4 = 2, the second a
        // span of 14 and a start of 0.
        std::int64_t inputs, outputs, taps, dilation, length, outputLength;
    } cases[] { { 2, 3, 3, 2, 10, 4 },
                { 16, 8, 3, 7, 131, 117 },
                { 1, 5, 1, 1, 2101, 2100 },
                { 5, 1, 4, 30, 99, 9 },
                { 3, 6, 2, 5, 11015, 11010 } };

    for (const auto& test : cases)
    {
        // The bench and its tensors are created inside the function, so a run with one kernel set
        // cannot pass on results computed with the other.
        withBothKernelSets (
            [&]
            {
                const auto length = test.outputLength, taps = test.taps, dilation = test.dilation;
                const auto span = dilation * (taps - 1), start = test.length - span - length;
                constexpr std::int64_t batch = 5;

                Workbench w (32);
                auto *filter = w.random ({ test.outputs, test.inputs, taps, 1 }, -0.3f, 0.3f),
                     *bias = w.random ({ 1, test.outputs, 1, 1 });
                auto *x = w.random ({ test.length, test.inputs, batch, 1 }),
                     *injected = w.random ({ length + 3, test.outputs, batch, 1 });
                auto* gy = w.random ({ length, test.outputs, batch, 1 });

                const auto product = [&] (Index i)
                {
                    // n counts through the taps of one input before the next: with 3 taps, n = 5
                    // is input 1, tap 2.
                    return sumOf (test.inputs * taps,
                                  [&] (auto n) {
                                      return at (filter, { i[1], n / taps, n % taps })
                                             * at (x, { start + i[0] + n % taps * dilation, n / taps, i[2] });
                                  });
                };

                // Sample i[0] feeds the outputs that lie k · dilation before it, as far as they
                // exist. In the first case sample 5 would reach outputs 5, 3 and 1, and 5 is
                // dropped because there are only 4. Places count from start, so the result is
                // length + span long.
                const auto inputGradient = [&] (Index i)
                {
                    return sumOf (test.outputs * taps,
                                  [&] (auto n)
                                  {
                                      const auto t = i[0] - n % taps * dilation;
                                      return t >= 0 && t < length ? at (gy, { t, n / taps, i[2] })
                                                                        * at (filter, { n / taps, i[1], n % taps })
                                                                  : 0;
                                  });
                };

                // A place is output, input, tap. Its weight meets every output sample of every
                // item, so the sum runs over time within an item and then over the items.
                const auto filterGradient = [&] (Index i)
                {
                    return sumOf (batch * length,
                                  [&] (auto n)
                                  {
                                      return at (gy, { n % length, i[0], n / length })
                                             * at (x, { start + i[2] * dilation + n % length, i[1], n / length });
                                  });
                };

                // In single precision, in order from 0, as a plain loop adds: the same bits on any machine.
                const auto biasGradient = [&] (Index i)
                {
                    // Float addition depends on its order, and the check below allows no
                    // difference at all. Neither a double total nor another order of n would be
                    // sure to give the same bits.
                    float total = 0;

                    for (std::int64_t n = 0; n < batch * length; ++n)
                        total += (float) at (gy, { n % length, i[1], n / length });

                    return total;
                };

                const auto layer = [&] (Index i) {
                    return std::tanh (product (i) + at (bias, { 0, i[1] }) + at (injected, { i[0] + 3, i[1], i[2] }));
                };

                const int d0 = (int) dilation;
                expectElements (
                    w.compute (tl_conv_1d_small_kern (w.ctx, filter, x, nullptr, nullptr, false, d0, (int) length)),
                    gy->ne, product);
                expectElements (
                    w.compute (tl_conv_1d_small_kern (w.ctx, filter, x, bias, injected, true, d0, (int) length)),
                    gy->ne, layer);
                expectElements (w.compute (tl_conv_1d_small_kern_back_input (w.ctx, filter, gy, 1, 0, d0)),
                                { length + span, test.inputs, batch, 1 }, inputGradient);
                // The looser tolerance allows for the rounding of long sums, up to 5 · 11010 =
                // 55050 products in the last case.
                expectElements (w.compute (tl_conv_1d_small_kern_back_filter (w.ctx, x, gy, (int) taps, 1, 0, d0)),
                                filter->ne, filterGradient, 1e-4);
                expectElements (w.compute (tl_conv_1d_small_kern_back_bias (w.ctx, gy)), bias->ne, biasGradient, 0);
            });
    }
}

// Follows one element through three steps. The updates must carry over from one compute to the
// next, since expected and its averages m and v are not reset.
TEST (Kernels, AdamFollowsItsRecurrence)
{
    Workbench w;
    auto *x = w.random ({ 3, 2, 1, 1 }), *gradient = w.random ({ 3, 2, 1, 1 });
    auto* step = tl_special_adam_step (w.ctx, x, gradient);
    const auto graph = w.graphOf (step);
    // The recurrence below starts with m and v at 0, so the two state tensors of the node must
    // start there too.
    tl_set_zero (step->src[2]);
    tl_set_zero (step->src[3]);

    double expected = at (x, { 2, 1 }), m = 0, v = 0;

    // Counting starts at 1, because the corrections 1 - 0.8^t and 1 - 0.9^t would be 0 at t = 0
    // and are divided by.
    for (int t = 1; t <= 3; ++t)
    {
        const double g = 0.25 * at (tl_set_f32 (gradient, (float) t - 1.5f), {});
        m = 0.8 * m + 0.2 * g;
        v = 0.9 * v + 0.1 * g * g;
        // The rate 0.05 is the product of the first two parameters set below. At t = 1, g is
        // -0.125, the corrected averages are -0.125 and 0.015625, and the element moves by 0.05 ·
        // 0.125 / 0.135, about 0.046, upwards.
        expected -= 0.05 * m / (1 - std::pow (0.8, t)) / (std::sqrt (v / (1 - std::pow (0.9, t))) + 0.01);

        tl_set_adam_params (graph.get(), 0.1f, 0.5f, 0.8f, 0.9f, 0.01f, t, 0.25f);
        EXPECT_NEAR (at (w.compute (step), { 2, 1 }), expected, 1e-6);
    }
}
