/*
 * Combines two tensors element by element, or adds or writes the second into a window of the
 * first. Each kernel checks types and shapes, then picks the quickest path the layout allows:
 * whole rows of floats, single elements through the strides, or quantized rows that are unpacked
 * into the work buffer and packed again. Sums into a large dst may go through streaming stores,
 * which have to be finished after the last row. The window kernels also depend on the phase of the
 * task, as dst may have to be filled before the second source goes in.
 */
#include "ml_lib/tensor/cpu/kernels/Arithmetic.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"
#include "ml_lib/tensor/cpu/kernels/StreamingStores.h"
#include "ml_lib/tensor/ops/Arithmetic.h"

#include <functional>

namespace tl_kernels
{
namespace
{
using RowRoutine = void (std::int64_t, float*, const float*, const float*);

/** dst = operation (src0, src1 tiled), element by element through all strides. */
template <typename First, typename Second, typename Operation>
void combineElements (const tl_compute_params& params, tl_tensor* dst, Operation operation)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // A smaller src1 is repeated over dst: the row index is wrapped here, and the
                    // index within the row by the remainder below.
                    const auto secondRow = tiledInto (src1, row);

                    for (std::int64_t i = 0; i < dst->ne[0]; ++i)
                    {
                        const float a = tl_to_float (elementOf<First> (src0, i, row));
                        const float b = tl_to_float (elementOf<Second> (src1, i % src1->ne[0], secondRow));
                        // Both operands are read before the result is stored, so dst may share its
                        // memory with src0. The result takes the type of src0, whatever the type
                        // of src1.
                        elementOf<First> (dst, i, row) = tl_from_float<First> (operation (a, b));
                    }
                });
}

/** The same for floats, by whole rows where the layout allows. */
template <typename Operation>
void combineFloats (const tl_compute_params& params, tl_tensor* dst, RowRoutine* routine, Operation operation)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    const auto isAdjacent = [] (const tl_tensor* t) { return t->nb[0] == sizeof (float); };
    requireF32 (src1);

    // The row routines know neither strides nor tiling within a row. A src1 with rows of 1 or a
    // transposed operand therefore goes element by element, while tiling over whole rows still
    // suits the quick path below.
    if (! (isAdjacent (dst) && isAdjacent (src0) && isAdjacent (src1) && src1->ne[0] == dst->ne[0]))
        return combineElements<float, float> (params, dst, operation);

    forEachRow (params, dst,
                [&] (RowIndex row)
                { routine (dst->ne[0], rowOf (dst, row), rowOf (src0, row), rowOf (src1, tiledInto (src1, row))); });
}

void addToHalves (const tl_compute_params& params, tl_tensor* dst)
{
    const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
    TL_ASSERT (dst->type == TL_TYPE_F16);
    TL_ASSERT (nb0 == sizeof (tl_fp16_t));
    TL_ASSERT (nb00 == sizeof (tl_fp16_t));

    // The argument of the lambda has no use but its type, which tells how the elements of src1 are
    // read.
    withFloatOrHalf (src1,
                     [&]<typename Second> (Second) { combineElements<tl_fp16_t, Second> (params, dst, std::plus {}); });
}

/** Unpacks each row of src0, lets the caller change it, and packs it into dst. */
template <typename Change>
void changeQuantizedRows (const tl_compute_params& params, tl_tensor* dst, Change change)
{
    const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
    const auto type = src0->type;
    const auto unpack = tl_get_type_traits (type).to_float;
    const auto pack = tl_get_type_traits (dst->type).from_float;

    // A dst of floats needs no packing, so a missing pack routine is accepted for that type alone.
    if (! tl_is_quantized (type) || unpack == nullptr || (pack == nullptr && dst->type != TL_TYPE_F32))
        TL_UNSUPPORTED();

    TL_ASSERT (nb00 == tl_type_size (type));
    TL_ASSERT_AS (nb0 <= dst->nb[1], "nb0 <= nb1");
    TL_ASSERT_AS (dst->nb[1] <= dst->nb[2], "nb1 <= nb2");
    TL_ASSERT_AS (dst->nb[2] <= dst->nb[3], "nb2 <= nb3");
    TL_ASSERT (src1->type == TL_TYPE_F32);

    const auto length = dst->ne[0];
    // One row of scratch space for each task, reserved by dequantizedRowWorkSize. It is used again
    // for each row, so the change must not keep a pointer to it.
    auto* values = workSliceOf (params, length);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    unpack (rowOf<void> (dst->src[0], row), values, length);
                    change (values, row);

                    if (pack != nullptr)
                        pack (values, rowOf<void> (dst, row), length);
                    else
                        tl_vec_cpy_f32 (length, rowOf (dst, row), values);
                });
}

/** Where the rows of src1 lie in dst and src0, for ACC and SET. */
class Window
{
public:
    // Refuses a node whose window does not fit the assumptions of the other methods: floats, a
    // contiguous dst and src0 of the same shape, and adjacent elements in src1. After that, a row
    // of src1 can be treated as a plain array at rowIn.
    explicit Window (const tl_tensor* node) : dst (node), params (tl_get_op_params<tl_window_params> (node))
    {
        const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
        requireF32 (src0);
        TL_ASSERT (tl_are_same_shape (src0, dst));
        TL_ASSERT (tl_is_contiguous (dst) && tl_is_contiguous (src0));

        // The last index of a dimension, held at 0 for an empty one so that the sum below doesn't
        // step backwards.
        const auto last = [&] (int i) { return std::max<std::int64_t> (dst->src[1]->ne[i] - 1, 0); };
        // Places the last element of src1 in dst by the strides of the window and demands that it
        // starts before the end of dst.
        TL_ASSERT_AS (offsetOf ({ last (1), last (2), last (3) }) + last (0) * nb0 < tl_nbytes (dst),
                      "offset + (ne10 == 0 ? 0 : ne10-1)*nb0 + (ne11 == 0 ? 0 : ne11-1)*nb1 + "
                      "(ne12 == 0 ? 0 : ne12-1)*nb2 + (ne13 == 0 ? 0 : ne13-1)*nb3 < tl_nbytes(dst)");
        TL_ASSERT (nb10 == sizeof (float));
    }

    float* rowIn (const tl_tensor* t, RowIndex row) const
    {
        // offsetOf counts in bytes, but the pointer advances in floats.
        return static_cast<float*> (t->data) + offsetOf (row) / sizeof (float);
    }

    /** Whether each row of dst holds the row of src1 with the same index. */
    bool crossesEveryRow() const
    {
        const auto* src1 = dst->src[1];
        // Taking the offset away again leaves the bare stride of each dimension: offsetOf ({ 1, 0,
        // 0 }) - offset is nb1.
        const tl_strides strides { dst->nb[0], offsetOf ({ 1, 0, 0 }) - params.offset,
                                   offsetOf ({ 0, 1, 0 }) - params.offset, offsetOf ({ 0, 0, 1 }) - params.offset };
        // The length of the rows is left out of the comparison, as src1 may cover just a part of
        // each row.
        return strides == dst->nb && std::equal (dst->ne.begin() + 1, dst->ne.end(), src1->ne.begin() + 1);
    }

    void copyFirstSource() const
    {
        // For a node that works in place, dst is taken to hold the first source already.
        if (params.inplace == 0)
            std::memcpy (dst->data, dst->src[0]->data, tl_nbytes (dst));
    }

    const tl_tensor* const dst;
    const tl_window_params params;

private:
    std::size_t offsetOf (RowIndex row) const
    {
        return params.offset + row.i1 * params.nb1 + row.i2 * params.nb2 + row.i3 * params.nb3;
    }
};

void clearRow (std::int64_t n, float* y)
{
    // Gives tl_vec_set_f32 the signature of streamZero, so that one function pointer can hold
    // either.
    tl_vec_set_f32 (n, y, 0.0f);
}

/** Writes every element of the task's rows, so that no pass over the whole tensor has to come first. */
void accumulateWholeRows (const tl_compute_params& params, const Window& window)
{
    const auto *dst = window.dst, *src0 = dst->src[0], *src1 = dst->src[1];
    // The offset becomes a place within the row. With an offset of 8 bytes, 3 floats in src1 and
    // rows of 10 in dst, begin is 2, end is 5 and rest is 5.
    const std::int64_t begin = window.params.offset / sizeof (float), length = src1->ne[0], end = begin + length;
    const auto rest = std::max<std::int64_t> (dst->ne[0] - end, 0);

    const bool streaming = shouldStream (dst);
    // The choice between streaming and plain routines is made once, and the loop below is the same
    // for both.
    auto* const clear = streaming ? streamZero : clearRow;
    auto* const copy = streaming ? streamCopy : tl_vec_cpy_f32;
    auto* const sum = streaming ? streamAdd : tl_vec_add_f32;

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    auto* result = rowOf (dst, row);

                    // Here the first source counts as 0 and isn't read: the row becomes src1 with
                    // zeros on both sides.
                    if (window.params.zero != 0)
                    {
                        clear (begin, result);
                        copy (length, result + begin, rowOf (src1, row));
                        clear (rest, result + end);
                    }
                    else
                    {
                        // The row is built in three pieces: src0 before the window, the sum within
                        // it, and src0 after it. Together they cover the row once, so nothing
                        // depends on what dst held before.
                        const auto* base = rowOf (src0, row);
                        copy (begin, result, base);
                        sum (length, result + begin, base + begin, rowOf (src1, row));
                        copy (rest, result + end, base + end);
                    }
                });

    // Runs in each task that streamed, after its own last row.
    if (streaming)
        finishStreaming();
}
} // namespace

void add (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];

    if (src0->type == TL_TYPE_F32)
    {
        // Only the float path lets src1 be smaller than src0. The other types need equal shapes,
        // as the assertion further down demands.
        TL_ASSERT (tl_can_repeat (src1, src0) && tl_are_same_shape (src0, dst));

        if (! shouldStream (dst))
            return combineFloats (params, dst, tl_vec_add_f32, std::plus {});

        // combineFloats may still go element by element if the layout demands it; finishing the
        // stream is then merely superfluous.
        combineFloats (params, dst, streamAdd, std::plus {});
        return finishStreaming();
    }

    TL_ASSERT (tl_are_same_shape (src0, src1) && tl_are_same_shape (src0, dst));

    if (src0->type == TL_TYPE_F16)
        return addToHalves (params, dst);

    // What is neither float nor half ends here, and changeQuantizedRows refuses it if it isn't
    // quantized.
    changeQuantizedRows (params, dst,
                         [&] (float* values, RowIndex row)
                         {
                             // changeQuantizedRows checks the type of src1 but not its stride, and
                             // the addition below needs adjacent floats.
                             TL_ASSERT_AS (src1->nb[0] == sizeof (float), "nb10 == sizeof(float)");
                             tl_vec_acc_f32 (dst->ne[0], values, rowOf (src1, row));
                         });
}

void addScalar (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    TL_ASSERT (tl_are_same_shape (src0, dst));
    TL_ASSERT (tl_is_scalar (src1));
    TL_ASSERT (dst->type == src0->type);

    // No special case is needed for the scalar: addToHalves tiles src1, and with one element each
    // index wraps to 0.
    if (src0->type == TL_TYPE_F16)
        return addToHalves (params, dst);

    const float value = tl_get_f32_1d (src1, 0);

    if (src0->type != TL_TYPE_F32)
        return changeQuantizedRows (params, dst,
                                    [&] (float* values, RowIndex) { tl_vec_acc1_f32 (dst->ne[0], values, value); });

    requireFloatRows (dst);
    forEachRow (params, dst,
                [&] (RowIndex row) { tl_vec_add1_f32 (dst->ne[0], rowOf (dst, row), rowOf (src0, row), value); });
}

void subtract (const tl_compute_params& params, tl_tensor* dst)
{
    requireFloatRows (dst);
    combineFloats (params, dst, tl_vec_sub_f32, std::minus {});
}

void multiply (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    TL_ASSERT (src1->type == TL_TYPE_F32 && "src1 must be f32");
    TL_ASSERT (tl_can_repeat_rows (src1, src0) && tl_are_same_shape (src0, dst));
    requireFloatRows (dst);
    combineFloats (params, dst, tl_vec_mul_f32, std::multiplies {});
}

void divide (const tl_compute_params& params, tl_tensor* dst)
{
    requireFloatRows (dst);
    combineFloats (params, dst, tl_vec_div_f32, std::divides {});
}

void scale (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    requireF32 (src0);
    TL_ASSERT (tl_is_contiguous (src0));
    TL_ASSERT (tl_is_contiguous (dst));
    TL_ASSERT (tl_are_same_shape (src0, dst));
    TL_ASSERT (tl_is_scalar (src1));
    const float factor = tl_get_f32_1d (src1, 0);

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // The scaling works in place, so the values have to be in dst first. If dst
                    // and src0 share their data, they already are.
                    if (dst->data != src0->data)
                        tl_vec_cpy_f32 (dst->ne[0], rowOf (dst, row), rowOf (src0, row));

                    tl_vec_scale_f32 (dst->ne[0], rowOf (dst, row), factor);
                });
}

void accumulate (const tl_compute_params& params, tl_tensor* dst)
{
    const Window window (dst);
    const auto* src1 = dst->src[1];

    if (window.crossesEveryRow())
    {
        // No other phase has anything to prepare, since accumulateWholeRows writes each element of
        // dst itself.
        if (params.type == TL_TASK_COMPUTE)
            accumulateWholeRows (params, window);
    }
    else if (params.type == TL_TASK_COMPUTE)
    {
        // Walks the rows of src1 rather than those of dst, and adds to what dst holds. Elements
        // outside the window stay as they are.
        forEachRow (params, src1,
                    [&] (RowIndex row) { tl_vec_acc_f32 (src1->ne[0], window.rowIn (dst, row), rowOf (src1, row)); });
    }
    else if (window.params.zero != 0)
    {
        tl_set_zero (dst);
    }
    else
    {
        window.copyFirstSource();
    }
}

void setWindow (const tl_compute_params& params, tl_tensor* dst)
{
    const Window window (dst);
    const auto* src1 = dst->src[1];

    // The copy covers all of dst, so it must be over before a task writes its part of the window;
    // otherwise it would wipe out rows already written.
    if (params.type == TL_TASK_INIT)
        return window.copyFirstSource();

    forEachRow (params, src1,
                [&] (RowIndex row) { tl_vec_cpy_f32 (src1->ne[0], window.rowIn (dst, row), rowOf (src1, row)); });
}

std::size_t dequantizedRowWorkSize (const tl_tensor* node, int n_tasks)
{
    // Rows of 4096 elements and 4 tasks take 4 * 4096 * 4 = 65536 bytes. Floats and halves are
    // combined without scratch space and ask for none.
    return tl_is_quantized (node->src[0]->type) ? sizeof (float) * node->src[0]->ne[0] * n_tasks : 0;
}
} // namespace tl_kernels
