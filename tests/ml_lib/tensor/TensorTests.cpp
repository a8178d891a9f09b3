/*
 * Pins down how tensors lie in memory, how contexts hand out that memory and fail, and how half
 * floats and vector kernels compute. The tests read strides, data pointers and view fields
 * directly, so a change of layout shows here even where results stay right.
 */
#include "Workbench.h"

#include "ml_lib/tensor/numeric/Vectors.h"

#include <bit>

TEST (Tensor, PadsItsRows)
{
    // Three floats take 12 bytes and are padded to 16, and three halves go from 6 to 16. Five
    // bytes go to 8 only, and the 36 bytes of a block row stay as they are.
    const struct
    {
        tl_type type;
        std::int64_t length;
        std::size_t rowBytes;
    } cases[] { { TL_TYPE_F32, 3, 16 },
                { TL_TYPE_F32, 4, 16 },
                { TL_TYPE_F16, 3, 16 },
                { TL_TYPE_I8, 5, 8 },
                { TL_TYPE_B4S, 64, 36 } };

    Workbench w;

    for (const auto& [type, length, rowBytes] : cases)
    {
        const auto* t = tl_new_tensor_3d (w.ctx, type, length, 2, 1);
        // The strides count padded rows, and so does the total size, the last row's padding
        // included. Padding does not make a tensor non-contiguous.
        EXPECT_EQ (t->nb, (tl_strides { tl_type_size (type), rowBytes, 2 * rowBytes, 2 * rowBytes }));
        EXPECT_EQ (tl_nbytes (t), 2 * rowBytes);
        EXPECT_TRUE (tl_is_contiguous (t));
    }
}

TEST (Tensor, AccessSkipsPaddingAndTruncatesIntegers)
{
    Workbench w;
    auto* floats = tl_set_zero (tl_new_tensor_2d (w.ctx, 3, 2));
    // Index 3 is the first element of the second row. It lies at float 4, since a row of three
    // floats takes the room of four.
    tl_set_f32_1d (floats, 3, 7);
    EXPECT_EQ (static_cast<float*> (floats->data)[4], 7);

    // Conversion cuts towards zero, and a value too large for eight bits wraps: 300 becomes 44.
    EXPECT_EQ (tl_get_f32_1d (tl_set_f32 (tl_new_tensor_1d (w.ctx, TL_TYPE_I32, 2), -2.9f), 1), -2);
    EXPECT_EQ (tl_get_f32_1d (tl_set_f32 (tl_new_tensor_1d (w.ctx, TL_TYPE_I8, 2), 300), 1), 300 - 256);
    EXPECT_EQ (tl_set_name (floats, std::string (70, 'x').c_str())->name, std::string (63, 'x'));
}

TEST (Tensor, AViewOfAViewPointsAtTheOwner)
{
    Workbench w;
    auto* owner = tl_set_name (w.random ({ 16, 1, 1, 1 }), "a");
    // Offsets are in bytes and add up: 16 + 8 = 24, which is element 6 of the owner. The view in
    // between is not recorded as the source.
    const auto* view = tl_view_1d (w.ctx, tl_view_1d (w.ctx, owner, 12, 16), 4, 8);

    EXPECT_EQ (view->view_src, owner);
    EXPECT_EQ (view->view_offs, 24u);
    EXPECT_EQ (tl_get_f32_1d (view, 0), tl_get_f32_1d (owner, 6));
    EXPECT_STREQ (view->name, "a (view) (view)");
}

TEST (Context, GivesNothingWhenItsPoolOrTheSlotsRunOut)
{
    // The pool has room for the record of one tensor and not for a second, so the number depends
    // on the size of that record.
    const tl_context_ptr exact (tl_init ({ .mem_size = 352, .no_alloc = true }));
    EXPECT_EQ (tl_new_tensor_2d (exact.get(), 100, 100)->data, nullptr);
    EXPECT_EQ (tl_new_tensor_2d (exact.get(), 1, 1), nullptr);

    Workbench w;
    float scratch[8];
    // Two padded rows of 16 bytes fill the scratch memory exactly, so the next tensor fails
    // although the pool has room. The single value from tl_new_f32 still succeeds, outside the
    // scratch memory.
    w.ctx->scratch = { 0, sizeof (scratch), scratch };
    EXPECT_EQ (tl_new_tensor_2d (w.ctx, 3, 2)->data, scratch);
    EXPECT_EQ (tl_new_tensor_2d (w.ctx, 1, 1), nullptr);
    EXPECT_EQ (tl_get_f32_1d (tl_new_f32 (w.ctx, 5), 0), 5);

    std::vector<tl_context_ptr> others;

    while (auto* context = tl_init ({}))
        others.emplace_back (context);

    // The contexts of exact and w hold the other two slots. Freeing one more makes a slot usable
    // again.
    EXPECT_EQ (std::ssize (others), TL_MAX_CONTEXTS - 2);
    others.pop_back();
    EXPECT_NE (tl_context_ptr (tl_init ({})), nullptr);
}

TEST (TensorDeathTest, AViolatedPreconditionEndsTheProcessWithItsText)
{
    Workbench w;
    auto *a = w.parameter ({ 6, 2, 1, 1 }), *b = w.random ({ 6, 1, 1, 1 });

    EXPECT_DEATH (tl_add (w.ctx, a, b), R"(TL_ASSERT: .*: tl_are_same_shape\(a, b\))");
    EXPECT_DEATH (tl_reshape_4d (w.ctx, a, 12, 1, 1, 1), "elementsStayInPlace");
    // With 8 floats per padded row, element 6 would have to move from float 8 to float 6.
    EXPECT_DEATH (tl_view_1d (w.ctx, b, 8, 4), "data_size");
    // The second call fails because parameter has already given the tensor its gradient.
    EXPECT_DEATH (tl_set_param (w.ctx, a), "tensor->grad == NULL");
    EXPECT_DEATH (tl_backend_cpu_init (1)->set_tensor_async (b, a->data, 1, tl_nbytes (b)), "write out of bounds");
}

#ifdef __FLT16_MAX__
TEST (Half, AgreesWithTheCompilersTypeForEveryPattern)
{
    for (unsigned bits = 0; bits <= 0xFFFF; ++bits)
    {
        const auto half = (tl_fp16_t) bits;
        const auto value = (float) std::bit_cast<_Float16> (half);

        // NaN equals nothing, so it is tested apart. Back in half precision, each NaN becomes the
        // same quiet one with its sign kept.
        if (std::isnan (value))
        {
            ASSERT_TRUE (std::isnan (tl_fp16_to_fp32 (half)));
            ASSERT_EQ (tl_fp32_to_fp16 (value), (half & 0x8000) | 0x7E00);
            continue;
        }

        // Comparing bits tells -0 from 0.
        ASSERT_EQ (std::bit_cast<int> (tl_fp16_to_fp32 (half)), std::bit_cast<int> (value));

        // The value itself, and the tie towards its smaller neighbour with both sides of it.
        const float tie =
            (bits & 0x7FFF) == 0 ? 65520 : (value + (float) std::bit_cast<_Float16> (tl_fp16_t (half - 1))) / 2;

        // The zeros have no smaller neighbour and take 65520 instead, halfway between the largest
        // half, 65504, and 65536. Stepping towards 2 * tie moves away from zero for both signs.
        for (const float x : { value, tie, std::nextafter (tie, 0.0f), std::nextafter (tie, 2 * tie) })
            ASSERT_EQ (tl_fp32_to_fp16 (x), std::bit_cast<tl_fp16_t> ((_Float16) x)) << x;
    }
}
#endif

TEST (Vectors, DotProductsCoverBlocksAndTheRest)
{
    Workbench w;

    for (const auto type : { TL_TYPE_F32, TL_TYPE_F16 })
    {
        // 77 is 2 * 32 + 13, so whole vector blocks leave a rest that is itself no multiple of 4
        // or 8.
        const auto *x = w.random ({ 77, 1, 1, 1 }, -1, 1, type), *y = w.random ({ 77, 1, 1, 1 }, -1, 1, type);
        float dot = 0;
        tl_get_type_traits (type).vec_dot (77, &dot, x->data, y->data);
        EXPECT_NEAR (dot, sumOf (77, [&] (auto i) { return at (x, { i }) * at (y, { i }); }), 1e-5);
    }
}

TEST (Vectors, ArgmaxTakesTheLastOfEqualValues)
{
    // The NaN case shows that a later number still wins over it, the last case that an index is
    // found even when no value exceeds -infinity.
    for (const auto& values : { std::array { 1.0f, 3.0f, 3.0f }, { 5, NAN, 3 }, { -INFINITY, -INFINITY, -INFINITY } })
    {
        std::int32_t index = -1;
        tl_vec_argmax_f32 (3, &index, values.data());
        EXPECT_EQ (index, 2);
    }
}
