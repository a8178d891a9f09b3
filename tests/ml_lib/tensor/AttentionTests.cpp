/*
 * Checks tensor operations against plain formulas in double precision. A Workbench makes random
 * tensors and computes a node, and expectElements compares each element of the result with a
 * function of its index. One test runs through a table of nodes that are all built before the
 * first is computed, while attention and the feed-forward have tests of their own. Cases that work
 * in half precision are given the looser halfTolerance.
 */
#include "Workbench.h"

#include <complex>

namespace
{
using Index = const tl_extents&;
using Tensor = tl_tensor*;
using Source = const tl_tensor*;

constexpr tl_extents shape { 10, 5, 3, 2 };
constexpr double halfTolerance = 3e-3;

double inRow (Source t, std::int64_t i0, Index i)
{
    return at (t, { i0, i[1], i[2], i[3] });
}

/** Element i0 of the soft-max of the first scores. */
template <typename Score>
double softMaxOf (std::int64_t count, std::int64_t i0, Score score)
{
    // Elements from count on are masked: they get 0 and stay out of the sum.
    return i0 < count ? std::exp (score (i0)) / sumOf (count, [&] (auto j) { return std::exp (score (j)); }) : 0;
}

/** An element of a row in which it and another are turned as a complex number. */
double turned (Source t, Index i, std::int64_t real, std::int64_t imaginary, double angle)
{
    // i[0] must be one of the two indices, since anything but real gets the imaginary part.
    const auto z = std::complex (inRow (t, real, i), inRow (t, imaginary, i)) * std::polar (1.0, angle);
    return i[0] == real ? z.real() : z.imag();
}

// Writes one task's share, the elements ith, ith + nth and so on. The sum includes nth, so the
// result shows how many tasks ran: 10 + 3 = 13 for the maximum, and the same when 9 are asked for.
// The pack is not last in the parameter list and cannot be deduced, so callers spell out its
// types.
template <typename... Sources>
void addInTasks (Tensor dst, Sources... sources, int ith, int nth, void* addend)
{
    for (int i = ith; i < tl_nelements (dst); i += nth)
        tl_set_f32_1d (dst, i, (*static_cast<float*> (addend) + ... + tl_get_f32_1d (sources, i)) + (float) nth);
}

template <typename... Sources>
void addAll (Tensor dst, Sources... sources)
{
    for (int i = 0; i < tl_nelements (dst); ++i)
        tl_set_f32_1d (dst, i, (tl_get_f32_1d (sources, i) + ...));
}
} // namespace

TEST (RowKernels, MatchPlainLoops)
{
    Workbench w;
    auto* ctx = w.ctx;
    auto *a = w.random (shape, -2, 2), *b = w.random (shape, 0, 1), *h = w.random (shape, -2, 2, TL_TYPE_F16);
    auto *matrix = w.random ({ 7, 6, 1, 1 }, -1, 1, TL_TYPE_F16), *rows = w.random ({ 3, 1, 2, 2 }),
         *image = w.random ({ 3, 5, 7, 1 });
    auto *relH = w.random ({ 5, 2, 3, 2 }), *relW = w.random (relH->ne), *wide = w.random ({ 8, 2, 3, 1 });
    // Used in two ways: as the rows to pick, with row 5 taken twice, and as the rotary position
    // that belongs to each i[2].
    auto* positions = indices (ctx, { 5, 0, 5 });
    auto* picked = tl_get_rows (ctx, matrix, positions);
    float ten = 10;

    const auto position = [&] (Index i) { return at (positions, { i[2] }); };
    const auto probability = [&] (Index i, std::int64_t count)
    { return softMaxOf (count, i[0], [&] (auto j) { return inRow (a, j, i); }); };
    // Turns the pair that i[0] belongs to, elements 2p and 2p + 1, by factor * position * 100^(-2p
    // / 10). Element 5 at position 5 with a factor of 0.5 has p = 2 and an angle of 0.5 * 5 *
    // 0.158 = 0.396.
    const auto neighbours = [&] (Source t, Index i, double factor)
    {
        return turned (t, i, i[0] / 2 * 2, i[0] / 2 * 2 + 1,
                       factor * position (i) * std::pow (100, -0.2 * double (i[0] / 2)));
    };

    // A failure is reported by its index in this table. Rows that give no sizes or tolerance
    // expect those of shape and 1e-5.
    const struct
    {
        Tensor node;
        std::function<double (Index)> expected;
        tl_extents ne = shape;
        double tolerance = 1e-5;
    } cases[] {
        { picked,
          [&] (Index i) {
              return at (matrix, { i[0], i[1] == 1 ? 0 : 5 });
          },
          { 7, 3, 1, 1 } },
        { tl_get_rows_back (ctx, picked, positions, matrix),
          [&] (Index i) { return at (matrix, i) * (i[1] == 5 ? 2 : i[1] == 0); }, matrix->ne },
        { tl_diag (ctx, rows),
          [&] (Index i) {
              return i[0] == i[1] ? at (rows, { i[0], 0, i[2], i[3] }) : 0;
          },
          { 3, 3, 2, 2 } },
        { tl_diag_mask_zero (ctx, a, 7), [&] (Index i) { return i[0] > 7 + i[1] ? 0 : at (a, i); } },
        { tl_soft_max (ctx, tl_diag_mask_inf (ctx, a, 1)), [&] (Index i) { return probability (i, i[1] + 2); }, shape,
          halfTolerance },
        { tl_soft_max_back (ctx, a, b),
          [&] (Index i) {
              // b stands for the soft-max output, so the sum is the dot product of the gradient's
              // row with it.
              return at (b, i) * (at (a, i) - sumOf (10, [&] (auto j) { return inRow (a, j, i) * inRow (b, j, i); }));
          } },
        { tl_cross_entropy_loss (ctx, a, b),
          [&] (Index)
          {
              // The loss is the mean over 300 / 10 = 30 rows. In the backward case below, a
              // gradient of 60 over 30 rows gives the factor of 2.
              return sumOf (
                  300, [&] (auto n)
                  { return -tl_get_f32_1d (b, (int) n) * std::log (probability (tl_unravel_index (a, n), 10)) / 30; });
          },
          { 1, 1, 1, 1 } },
        { tl_cross_entropy_loss_back (ctx, a, b, tl_new_f32 (ctx, 60)),
          [&] (Index i) { return 2 * (probability (i, 10) - at (b, i)); } },
        { tl_clamp (ctx, a, -0.5f, 1), [&] (Index i) { return std::clamp (at (a, i), -0.5, 1.0); } },
        { tl_alibi (ctx, wide, 3, 8),
          [&] (Index i) {
              // The slopes of three heads: 2^-4 and 2^-8, as for two heads, then 2^-2 for the one
              // beyond that power of two.
              return at (wide, i) + double (i[0]) / std::array { 16, 256, 4 }[i[2]];
          },
          wide->ne },
        { tl_rope (ctx, a, positions, 10, 0, 0, 100, 0.5f, 3, true),
          [&] (Index i)
          { return neighbours (a, i, 0.5) / std::pow (double (i[0] / 2 * 2 + 4) / 14, position (i) / 3); },
          shape, 1e-4 },
        { tl_rope_back (ctx, h, positions, 10, 0, 0, 100, 1, 3, false), [&] (Index i) { return neighbours (h, i, -1); },
          shape, halfTolerance },
        { tl_rope (ctx, wide, positions, 4, 2, 0, 100, 1, 0, false),
          [&] (Index i)
          {
              // Clearing bit 1 gives the first member of a pair: in each group of four, 0 goes
              // with 2 and 1 with 3. The frequency keeps falling from group to group, so first =
              // 0, 1, 4, 5 gives 0.1 to the power of 0, 1, 2, 3.
              const auto first = i[0] & 5;
              return turned (wide, i, first, first + 2, position (i) * std::pow (0.1, first / 4 * 2 + first % 2));
          },
          wide->ne },
        { tl_rope (ctx, wide, positions, 4, 4, 5, 100, 9, 0, false),
          [&] (Index i)
          {
              // With a context of 5, the first four elements turn by min (position, 3) and the
              // last four by max (position - 3, 0). Position 5 gives 3 and 2, and position 0 gives
              // 0 for both, which position / 5 takes care of. The scale of 9 does not enter.
              const auto first = i[0] & 5;
              return turned (wide, i, first, first + 2,
                             position (i) / 5 * (first < 4 ? 3 : 2) * std::pow (0.1, first % 2));
          },
          wide->ne },
        { tl_win_part (ctx, image, 4),
          [&] (Index i)
          {
              // The windows form a 2 x 2 grid over the image padded to 8 x 8, with zeros beyond 5
              // x 7. Window 1 starts at x = 4, so only its first column holds image data.
              const auto x = i[3] % 2 * 4 + i[1], y = i[3] / 2 * 4 + i[2];
              return x < 5 && y < 7 ? at (image, { i[0], x, y }) : 0;
          },
          { 3, 4, 4, 4 } },
        { tl_win_unpart (ctx, tl_win_part (ctx, image, 3), 5, 7, 3), [&] (Index i) { return at (image, i); },
          image->ne },
        { tl_get_rel_pos (ctx, matrix, 3, 4),
          [&] (Index i) {
              // Three positions against four have 3 + 4 - 1 = 6 offsets, one for each row of
              // matrix, and this index runs from 0 to 5.
              return at (matrix, { i[0], 3 - i[1] + i[2] });
          },
          { 7, 4, 3, 1 } },
        { tl_add_rel_pos (ctx, a, relH, relW),
          [&] (Index i)
          {
              // The 10 x 5 elements are taken as 5 x 5 x 2. For n = 38 that adds relH at (3, 1)
              // and relW at (2, 1).
              const auto n = i[0] + 10 * i[1];
              return at (a, i) + at (relH, { n % 5, n / 25, i[2], i[3] })
                     + at (relW, { n / 5 % 5, n / 25, i[2], i[3] });
          } },
        { tl_map_unary_f32 (ctx, a, [] (int n, float* y, const float* x) { std::reverse_copy (x, x + n, y); }),
          [&] (Index i) { return inRow (a, 9 - i[0], i); } },
        { tl_map_binary_f32 (ctx, a, b,
                             [] (int n, float* z, const float* x, const float* y)
                             { std::transform (x, x + n, y, z, std::minus()); }),
          [&] (Index i) { return at (a, i) - at (b, i); } },
        { tl_map_custom1_f32 (ctx, a, addAll<Source>), [&] (Index i) { return at (a, i); } },
        { tl_map_custom2_f32 (ctx, a, b, addAll<Source, Source>), [&] (Index i) { return at (a, i) + at (b, i); } },
        { tl_map_custom3_f32 (ctx, a, b, h, addAll<Source, Source, Source>),
          [&] (Index i) { return at (a, i) + at (b, i) + at (h, i); } },
        { tl_map_custom1 (ctx, a, { addInTasks<Source>, TL_N_TASKS_MAX, &ten }),
          [&] (Index i) { return at (a, i) + 13; } },
        { tl_map_custom2 (ctx, a, b, { addInTasks<Source, Source>, 2, &ten }),
          [&] (Index i) { return at (a, i) + at (b, i) + 12; } },
        { tl_map_custom3 (ctx, a, b, h, { addInTasks<Source, Source, Source>, 9, &ten }),
          [&] (Index i) { return at (a, i) + at (b, i) + at (h, i) + 13; } },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (&test - cases);
        expectElements (w.compute (test.node), test.ne, test.expected, test.tolerance);
    }
}

TEST (Attention, WeighsTheValuesOfTheKeysThatAQueryMaySee)
{
    for (const auto type : { TL_TYPE_F32, TL_TYPE_F16 })
    {
        for (const bool masked : { false, true })
        {
            Workbench w;
            // Four query heads share two heads of keys and values, taken in turn through i[2] % 2.
            // In v the key index comes first.
            auto *q = w.random ({ 9, 3, 4, 2 }, -1, 1, type), *k = w.random ({ 9, 5, 2, 2 }, -1, 1, type),
                 *v = w.random ({ 5, 9, 2, 2 }, -1, 1, type);

            const auto expected = [&] (Index i)
            {
                const auto score = [&] (auto j) {
                    return sumOf (9, [&] (auto d) { return inRow (q, d, i) * at (k, { d, j, i[2] % 2, i[3] }) / 3; });
                };
                return sumOf (
                    5,
                    [&] (auto j) {
                        // The queries line up with the last of the five keys, so under the mask
                        // query 0 sees 3 keys, query 1 sees 4 and query 2 sees 5.
                        return softMaxOf (masked ? i[1] + 3 : 5, j, score) * at (v, { j, i[0], i[2] % 2, i[3] });
                    });
            };

            expectElements (w.compute (tl_flash_attn (w.ctx, q, k, v, masked)), q->ne, expected,
                            type == TL_TYPE_F16 ? halfTolerance : 1e-5);
        }
    }
}

TEST (Attention, TheFeedForwardIsTwoLayersAroundAGelu)
{
    Workbench w;
    const auto halves = [&] (tl_extents ne) { return w.random (ne, -1, 1, TL_TYPE_F16); };
    auto *a = halves (shape), *b0 = halves ({ 10, 7, 1, 1 }), *c0 = halves ({ 7, 10, 1, 1 });
    auto *b1 = w.random ({ 7, 1, 1, 1 }), *c1 = w.random ({ 10, 1, 1, 1 });

    const auto hidden = [&] (std::int64_t j, Index i)
    {
        const double x = at (b1, { j }) + sumOf (10, [&] (auto d) { return at (b0, { d, j }) * inRow (a, d, i); });
        // The exact GELU, x times the normal distribution function at x: 1 gives 0.841.
        return x * std::erfc (-x / std::sqrt (2)) / 2;
    };

    const auto expected = [&] (Index i) {
        return at (c1, { i[0] }) + sumOf (7, [&] (auto j) { return at (c0, { j, i[0] }) * hidden (j, i); });
    };
    expectElements (w.compute (tl_flash_ff (w.ctx, a, b0, b1, c0, c1)), shape, expected, 2 * halfTolerance);
}
