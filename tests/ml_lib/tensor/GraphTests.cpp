/*
 * Tests how graphs are ordered, differentiated, run and given memory. The backward tests share one
 * path: a Workbench supplies random parameters, a scalar loss is built on them, computeGradients
 * runs the forward and backward nodes together, and the gradient left in a parameter is compared
 * with a fixed number, a central difference or a closed form. The allocator tests compare
 * addresses only, and their tensors' data is not read.
 */
#include "Workbench.h"

#include "ml_lib/tensor/backend/Allocator.h"

namespace
{
using Tensor = tl_tensor*;

std::vector<Tensor> nodesOf (const tl_graph& graph)
{
    return { graph.nodes.begin(), graph.nodes.begin() + graph.n_nodes };
}

// The backward graph starts as a copy of the forward one, so a single compute yields the values
// and then the gradients that need them. Callers may therefore read both afterwards. Root should
// hold one value, as the seed of 1 fills its whole gradient.
void computeGradients (Workbench& w, Tensor root)
{
    const auto forward = w.graphOf (root);
    const auto backward = std::make_unique<tl_graph> (*forward);
    tl_build_backward_expand (w.ctx, forward.get(), backward.get());
    tl_set_f32 (root->grad, 1);
    tl_backend_cpu_init()->graph_compute (backward.get());
}
} // namespace

// Builds d = a² + a · constant. The parameter a feeds both b and c yet may be listed only once,
// ahead of both, while the constant is a leaf and not a node.
TEST (Graph, ListsEachTensorOnceAfterItsSources)
{
    Workbench w;
    auto *a = w.parameter ({ 2, 1, 1, 1 }), *constant = w.random ({ 2, 1, 1, 1 });
    auto *b = tl_sqr (w.ctx, a), *c = tl_mul (w.ctx, a, constant), *d = tl_add (w.ctx, b, c);

    const auto graph = w.graphOf (d);
    // c is already in the graph through d, so expanding by it must add nothing.
    tl_build_forward_expand (graph.get(), c);
    EXPECT_EQ (nodesOf (*graph), (std::vector { a, b, c, d }));
    EXPECT_STREQ (constant->name, "leaf_0");
    EXPECT_STREQ (c->name, "node_2");

    const auto mirrored = std::make_unique<tl_graph>();
    // The order has to be set before the build. From the right, c is visited before b, and a still
    // comes first because c needs it.
    mirrored->order = TL_GRAPH_EVAL_ORDER_RIGHT_TO_LEFT;
    tl_build_forward (mirrored.get(), d);
    EXPECT_EQ (nodesOf (*mirrored), (std::vector { a, c, b, d }));
}

TEST (Backward, TheRootsGradientCountsForEveryUse)
{
    Workbench w;
    auto* x = w.parameter ({ 1, 1, 1, 1 });
    computeGradients (w, tl_add (w.ctx, x, x));
    EXPECT_EQ (at (x->grad, {}), 2);
}

// The loss of a case is the weighted sum of a result built from two parameters. Each of their
// elements is nudged up and down, and the slope of the recomputed loss must match the gradient. A
// new rule is covered by adding a row to the table.
TEST (Backward, RulesMatchCentralDifferences)
{
    using Ctx = tl_context*;
    // shorter has 3 columns against the 5 of shape. A byte offset of 8 skips two floats, so those
    // 3 columns land on columns 2 to 4, flush with the row's end.
    constexpr tl_extents shape { 5, 4, 2, 1 }, scalar { 1, 1, 1, 1 }, shorter { 3, 4, 2, 1 };

    const struct
    {
        Tensor (*build) (Ctx, Tensor, Tensor);
        tl_extents second = shape;
    } cases[] {
        { tl_add },
        { tl_sub },
        { tl_mul },
        { tl_div },
        { tl_add_and_tanh },
        { tl_add1, scalar },
        { tl_scale, scalar },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_mul (c, tl_sqrt (c, a), tl_log (c, b)); } },
        { [] (Ctx c, Tensor a, Tensor b)
          { return tl_sub (c, tl_sqr (c, tl_dup (c, a)), tl_unary (c, b, TL_UNARY_OP_TANH)); } },
        { [] (Ctx c, Tensor a, Tensor b)
          { return tl_add (c, tl_unary (c, tl_neg (c, a), TL_UNARY_OP_ABS), tl_unary (c, b, TL_UNARY_OP_RELU)); } },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_mul (c, tl_rms_norm (c, a, 0.1f), tl_repeat (c, b, a)); },
          { 1, 2, 1, 1 } },
        { [] (Ctx c, Tensor a, Tensor b)
          { return tl_mul (c, tl_sum_rows (c, a), tl_repeat_back (c, b, tl_sum_rows (c, a))); } },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_add_and_trim (c, a, b, 2); }, shorter },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_acc (c, a, b, a->nb[1], a->nb[2], a->nb[3], 8, false); },
          shorter },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_set (c, a, b, a->nb[1], a->nb[2], a->nb[3], 4); }, shorter },
        { [] (Ctx c, Tensor a, Tensor b)
          { return tl_mul (c, tl_view_4d (c, a, 3, 4, 2, 1, a->nb[1], a->nb[2], a->nb[3], 8), b); },
          shorter },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_mul (c, tl_cont (c, tl_transpose (c, a)), b); }, { 4, 5, 2, 1 } },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_mul (c, tl_cont (c, tl_permute (c, a, 1, 2, 0, 3)), b); },
          { 2, 5, 4, 1 } },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_mul (c, tl_reshape (c, a, b), b); }, { 5, 8, 1, 1 } },
        { tl_mul_mat, { 5, 3, 2, 1 } },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_mul (c, tl_diag_mask_zero (c, a, 1), b); } },
        { [] (Ctx c, Tensor a, Tensor b) {
             // Row 2 is taken twice and row 1 not at all, so the gradient must add up for the one
             // and stay zero for the other.
             return tl_mul_mat (c, tl_get_rows (c, b, indices (c, { 2, 0, 2 })), tl_reshape_4d (c, a, 5, 8, 1, 1));
         },
          { 5, 3, 1, 1 } },
        { [] (Ctx c, Tensor a, Tensor b) {
            return tl_mul (c, tl_rope (c, a, indices (c, { 1, 3 }), 4, 0, 0, 100, 1, 9, false), b);
        } },
        { [] (Ctx c, Tensor a, Tensor b) { return tl_flash_attn (c, a, b, tl_cont (c, tl_transpose (c, b)), true); },
          { 5, 6, 1, 1 } },
        { [] (Ctx c, Tensor a, Tensor b)
          { return tl_cross_entropy_loss (c, tl_mul (c, a, b), tl_set_f32 (tl_dup_tensor (c, a), 0.2f)); } },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (&test - cases);
        Workbench w;
        // Values from 0.5 to 1.5 stay positive after a step of 0.01, so sqrt, log and division are
        // defined and neither ABS nor RELU is measured across its kink at 0.
        auto *a = w.parameter (shape, 0.5f, 1.5f), *b = w.parameter (test.second, 0.5f, 1.5f);
        auto* result = test.build (w.ctx, a, b);
        auto* loss = tl_sum (w.ctx, tl_mul (w.ctx, result, w.random (result->ne)));
        computeGradients (w, loss);

        const auto backend = tl_backend_cpu_init (1);
        const auto plan = backend->graph_plan_create (w.graphOf (loss).get());

        for (auto* parameter : { a, b })
        {
            std::vector<float> gradient;

            for (int i = 0; i < tl_nelements (parameter); ++i)
                gradient.push_back (tl_get_f32_1d (parameter->grad, i));

            for (int i = 0; i < std::ssize (gradient); ++i)
            {
                const float value = tl_get_f32_1d (parameter, i), step = 0.01f;
                // Puts the element back before returning, so the next evaluation moves one element
                // only. The loss still holds the result for the moved value, since nothing is
                // computed after the reset.
                const auto lossAt = [&] (float x)
                {
                    tl_set_f32_1d (parameter, i, x);
                    backend->graph_plan_compute (plan.get());
                    tl_set_f32_1d (parameter, i, value);
                    return at (loss, {});
                };

                // The even terms of the error cancel in a central difference. For x² at 1 it gives
                // (1.0201 - 0.9801) / 0.02 = 2, the exact slope.
                ASSERT_NEAR (gradient[i], (lossAt (value + step) - lossAt (value - step)) / (2 * step), 3e-3);
            }
        }
    }
}

// Its exponentials come from a table of halves, which is too coarse for differences.
TEST (Backward, AMaskedSoftMaxFollowsItsClosedForm)
{
    Workbench w;
    auto *x = w.parameter ({ 5, 3, 1, 1 }), *weights = w.random (x->ne);
    auto* y = tl_soft_max (w.ctx, tl_diag_mask_inf (w.ctx, x, 1));
    computeGradients (w, tl_sum (w.ctx, tl_mul (w.ctx, y, weights)));

    // The gradient is y · (w - Σ y·w), summed over the row. With y = 0.25 and 0.75 and w = 1 and
    // 3, the sum is 2.5 and the gradients are -0.375 and 0.375. Masked places have y = 0 and so
    // need no case of their own.
    const auto expected = [&] (const tl_extents& i)
    {
        return at (y, i)
               * (at (weights, i)
                  - sumOf (5,
                           [&] (auto j) {
                               return at (y, { j, i[1] }) * at (weights, { j, i[1] });
                           }));
    };
    expectElements (x->grad, x->ne, expected);
}

TEST (Executor, AnAbortEndsAtANodeAndRunsNoneTwice)
{
    Workbench w;
    auto* x = w.random ({ 4, 8, 1, 1 });
    auto *first = tl_add (w.ctx, x, x), *second = tl_sqr (w.ctx, first), *third = tl_add (w.ctx, second, x);
    const auto graph = w.graphOf (third);

    auto plan = tl_graph_plan (graph.get(), 0);
    EXPECT_EQ (std::vector (plan.n_tasks.begin(), plan.n_tasks.begin() + 3), (std::vector { 4, 1, 4 }));

    // Asks to stop once second has run. The node arrives through the data pointer, as a lambda
    // without captures cannot reach it otherwise.
    plan.abort_callback = [] (void* node) { return static_cast<Tensor> (node)->perf_runs == 1; };
    plan.abort_callback_data = second;
    EXPECT_EQ (tl_graph_compute (graph.get(), &plan), TL_EXIT_ABORTED);
    EXPECT_EQ ((std::array { first->perf_runs, second->perf_runs, third->perf_runs }), (std::array { 1, 1, 0 }));

    // second already counts one run, so a callback left in place could stop the new run at its
    // start.
    plan.abort_callback = nullptr;
    EXPECT_EQ (tl_graph_compute (graph.get(), &plan), TL_EXIT_SUCCESS);
}

// The context creates tensors without data, and the measuring allocator hands out addresses in
// steps of 16 bytes with no buffer behind them, so they may be compared but not read. context must
// stay declared ahead of ctx, which is initialised from it and owns nothing.
struct Allocator : testing::Test
{
    Tensor place (std::int64_t bytes)
    {
        auto* tensor = tl_new_tensor_1d (ctx, TL_TYPE_I8, bytes);
        tl_allocator_alloc (allocator.get(), tensor);
        return tensor;
    }

    void placeGraphOf (Tensor result)
    {
        const auto graph = Workbench::graphOf (result);
        auto* const graphs = graph.get();
        tl_allocator_alloc_graph_n (allocator.get(), &graphs, 1);
    }

    tl_context_ptr context { tl_init ({ .mem_size = 1 << 16, .no_alloc = true }) };
    tl_context* ctx = context.get();
    std::unique_ptr<tl_allocator> allocator = tl_allocator_new_measure (16);
};

// Rounded up to 16, the six blocks take 64, 16, 32, 16, 32 and 16 bytes at offsets 0, 64, 80, 112,
// 128 and 160, which ends at 176.
TEST_F (Allocator, TakesTheLaterOfTheBestHolesAndMergesNeighbours)
{
    std::vector<Tensor> tensors;

    for (const int bytes : { 64, 1, 32, 1, 32, 1 })
        tensors.push_back (place (bytes));

    for (const int hole : { 0, 2, 4 })
        tl_allocator_free_tensor (allocator.get(), tensors[hole]);

    // The holes at 80 and 128 both fit 32 bytes exactly, and the later one is taken.
    EXPECT_EQ (place (32)->data, tensors[4]->data);
    // The block at 64 joins the holes on either side: 64 + 16 + 32 = 112 bytes from offset 0,
    // which the next request fills without raising the peak.
    tl_allocator_free_tensor (allocator.get(), tensors[1]);
    EXPECT_EQ (place (112)->data, tensors[0]->data);
    EXPECT_EQ (tl_allocator_max_size (allocator.get()), 176u);
    EXPECT_EQ (tl_allocator_max_alloc_size (allocator.get()), 112u);
}

// b is written while a is read, so they need separate blocks. After that nothing uses a, and c can
// take its block.
TEST_F (Allocator, ReusesABlockAfterItsLastConsumer)
{
    auto* a = tl_new_tensor_2d (ctx, 8, 2);
    auto *b = tl_sqr (ctx, a), *c = tl_sqr (ctx, b);
    placeGraphOf (c);
    EXPECT_NE (b->data, a->data);
    EXPECT_EQ (c->data, a->data);
}

// injected is used by signal and again by the convolution, where it follows the missing bias. If
// counting its uses stopped at the empty slot, its block would be free after signal and could go
// to a tensor the convolution needs beside it.
TEST_F (Allocator, KeepsASourceThatFollowsAnEmptySlot)
{
    auto* injected = tl_sqr (ctx, tl_new_tensor_2d (ctx, 8, 2));
    auto* signal = tl_sqr (ctx, injected);
    auto* result = tl_conv_1d_small_kern (ctx, tl_new_tensor_2d (ctx, 2, 2), signal, nullptr, injected, false, 1, 0);
    placeGraphOf (result);
    EXPECT_NE (result->data, injected->data);
    EXPECT_NE (result->src[0]->data, injected->data);
}

TEST (AllocatorDeathTest, AFullBufferEndsTheProcess)
{
    // Everything is created inside the lambda, so it belongs to the process that dies and the test
    // program carries on. The 65 floats take 260 bytes, which are rounded up to the 512 of the
    // message.
    const auto overfill = []
    {
        const tl_context_ptr context (tl_init ({ .mem_size = 1024, .no_alloc = true }));
        const auto backend = tl_backend_cpu_init (1);
        const auto buffer = tl_backend_alloc_buffer (backend.get(), 256);
        tl_allocator_alloc (tl_allocator_new_from_buffer (buffer.get()).get(), tl_new_tensor_2d (context.get(), 65, 1));
    };

    EXPECT_DEATH (overfill(), "needed 512, largest block available 256");
}

// Against a loss written from the convolution's formula in double precision, so that neither the forward kernel nor
// the rule's own nodes produce the reference. The output is trimmed and the injected signal longer than it.
TEST (Backward, TheConvolutionsRuleMatchesCentralDifferencesWithEveryOption)
{
    constexpr std::int64_t inputs = 3, outputs = 2, taps = 3, dilation = 2, length = 13, batch = 2;
    // The outputs are the last 5 of 13 - 4 = 9 possible ones, so start is 4. The last output reads
    // x up to 4 + 4 + 2 · 2 = 12, its final sample.
    constexpr std::int64_t outputLength = 5, injectedLength = 8, start = length - dilation * (taps - 1) - outputLength;

    for (int options = 0; options < 8; ++options)
    {
        const bool appliesTanh = (options & 1) != 0, hasBias = (options & 2) != 0, injects = (options & 4) != 0;
        SCOPED_TRACE (options);

        Workbench w;
        auto *filter = w.parameter ({ outputs, inputs, taps, 1 }, -0.5f, 0.5f),
             *x = w.parameter ({ length, inputs, batch, 1 });
        auto* bias = hasBias ? w.parameter ({ 1, outputs, 1, 1 }) : nullptr;
        auto* injected = injects ? w.parameter ({ injectedLength, outputs, batch, 1 }) : nullptr;
        auto* y = tl_conv_1d_small_kern (w.ctx, filter, x, bias, injected, appliesTanh, dilation, outputLength);
        auto* weighting = w.random (y->ne);
        computeGradients (w, tl_sum (w.ctx, tl_mul (w.ctx, y, weighting)));

        const auto loss = [&]
        {
            return sumOf (batch * outputs * outputLength,
                          [&] (auto n)
                          {
                              // n counts through time, then outputs, then items: n = 17 is t = 2,
                              // o = 1, b = 1.
                              const auto t = n % outputLength, o = n / outputLength % outputs,
                                         b = n / outputLength / outputs;
                              double sum = (hasBias ? at (bias, { 0, o }) : 0)
                                           + (injects ? at (injected, { injectedLength - outputLength + t, o, b }) : 0);

                              for (std::int64_t k = 0; k < taps; ++k)
                                  for (std::int64_t c = 0; c < inputs; ++c)
                                      sum += at (x, { start + t + k * dilation, c, b }) * at (filter, { o, c, k });

                              return (appliesTanh ? std::tanh (sum) : sum) * at (weighting, { t, o, b });
                          });
        };

        // The first 4 samples of x and the first 3 of injected do not reach the output, so their
        // gradients must be 0.
        for (auto* parameter : { filter, x, bias, injected })
        {
            for (int i = 0; parameter != nullptr && i < tl_nelements (parameter); ++i)
            {
                const float value = tl_get_f32_1d (parameter, i), step = 0.01f;
                const auto lossAt = [&] (float v)
                {
                    tl_set_f32_1d (parameter, i, v);
                    return loss();
                };

                const double difference = (lossAt (value + step) - lossAt (value - step)) / (2.0 * step);
                // lossAt leaves the moved value in place here, so it is put back once both
                // evaluations are done and before the next element is measured.
                tl_set_f32_1d (parameter, i, value);
                ASSERT_NEAR (tl_get_f32_1d (parameter->grad, i), difference, 2e-4) << parameter->name << " " << i;
            }
        }
    }
}
