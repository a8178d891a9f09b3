/*
 * Moves elements between tensors, converting their type or repeating and joining rows on the way.
 * A copy takes the cheapest route that fits: raw bytes, packing into quantized blocks, or single
 * elements through the strides. Copies only need equal numbers of elements, so they match source
 * and dst by logical order and not by row. The other kernels work on rows and find the matching
 * row by its index.
 */
#include "ml_lib/tensor/cpu/kernels/Copies.h"

#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

namespace tl_kernels
{
namespace
{
bool haveSameByteLayout (const tl_tensor* a, const tl_tensor* b)
{
    // The shapes may differ if both tensors are packed, since the elements then follow each other
    // without gaps in the same order. With equal rows, contiguous is enough.
    return a->type == b->type && tl_is_contiguous (a) && tl_is_contiguous (b)
           && (a->ne[0] == b->ne[0] || (tl_is_packed (a) && tl_is_packed (b)));
}

void copyBytes (const tl_compute_params& params, tl_tensor* dst)
{
    // The tasks divide bytes, not rows, so a border may fall within an element. That does no harm,
    // as each byte is copied unchanged.
    const auto bytes = chunkOf (params, tl_nbytes (dst));
    // memmove, unlike memcpy, allows the two ranges to overlap.
    std::memmove (static_cast<std::byte*> (dst->data) + bytes.begin,
                  static_cast<const std::byte*> (dst->src[0]->data) + bytes.begin, bytes.end - bytes.begin);
}

/** The place of a row's first element in the logical order of its tensor. */
std::int64_t firstElementOf (const tl_tensor* t, RowIndex row)
{
    // In a tensor of [4, 3, 2], the row with i1 = 2 and i2 = 1 starts at element (1 * 3 + 2) * 4 =
    // 20.
    return ((row.i3 * t->ne[2] + row.i2) * t->ne[1] + row.i1) * t->ne[0];
}

/** Any layouts and shapes: each source row goes out in runs that end where a row of dst ends. */
template <typename From, typename To>
void copyElements (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];

    forEachRow (params, src0,
                [&] (RowIndex row)
                {
                    // Has no step of its own: the inner loop advances i by the length of each run.
                    for (std::int64_t i = 0; i < src0->ne[0];)
                    {
                        // With source rows of 6 and dst rows of 4, source row 1 starts at element
                        // 6, which is place 2 of dst row 1. It goes out as a run of 2 and then one
                        // of 4 in the next row.
                        const auto start = tl_unravel_index (dst, firstElementOf (src0, row) + i);
                        const RowIndex targetRow { start[1], start[2], start[3] };

                        for (auto j = start[0]; j < dst->ne[0] && i < src0->ne[0]; ++i, ++j)
                        {
                            // Equal types are assigned directly, without a detour through float.
                            if constexpr (std::is_same_v<From, To>)
                                elementOf<To> (dst, j, targetRow) = elementOf<From> (src0, i, row);
                            else
                                elementOf<To> (dst, j, targetRow) =
                                    tl_from_float<To> (tl_to_float (elementOf<From> (src0, i, row)));
                        }
                    }
                });
}

template <typename From>
void quantizeRows (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    const auto& traits = tl_get_type_traits (dst->type);
    const auto length = src0->ne[0];

    // Each source row is packed by itself, so it must fill whole blocks. Otherwise two rows,
    // perhaps of different tasks, would meet within a block.
    if (! tl_is_contiguous (dst) || src0->nb[0] != sizeof (From) || length % traits.block_size != 0)
        TL_UNSUPPORTED();

    forEachRow (params, src0,
                [&] (RowIndex row)
                {
                    // The index counts blocks: with rows of 64 and blocks of 32, row 3 starts at
                    // element 192 and so at block 6.
                    auto* blocks = tl_element<void> (dst, firstElementOf (src0, row) / traits.block_size);

                    if constexpr (std::is_same_v<From, float>)
                    {
                        traits.from_float (rowOf (src0, row), blocks, length);
                    }
                    else
                    {
                        // from_float reads floats, so halves are widened first, in a row of the
                        // work buffer that belongs to this task.
                        auto* values = workSliceOf (params, length);
                        tl_fp16_to_fp32_row (rowOf<From> (src0, row), values, length);
                        traits.from_float (values, blocks, length);
                    }
                });
}

template <typename Element>
void repeatRows (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    const auto length = src0->ne[0];

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    const auto* tile = rowOf<Element> (src0, tiledInto (src0, row));
                    auto* result = rowOf<Element> (dst, row);

                    // A single element fills the row at once, which saves a copy_n call for each
                    // element.
                    if (length == 1)
                        return tl_vec_set (dst->ne[0], result, *tile);

                    // Whole tiles only: this relies on the check in repeat that the length of dst
                    // is a multiple of the tile's.
                    for (std::int64_t start = 0; start < dst->ne[0]; start += length)
                        std::copy_n (tile, length, result + start);
                });
}
} // namespace

void copy (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    TL_ASSERT (tl_nelements (dst) == tl_nelements (src0));

    // Comes first because it handles any type, quantized ones included, while the conversions
    // below start from floats or halves.
    if (haveSameByteLayout (src0, dst))
        return copyBytes (params, dst);

    withFloatOrHalf (src0,
                     [&]<typename From> (From)
                     {
                         if (tl_is_quantized (dst->type))
                             quantizeRows<From> (params, dst);
                         else
                             withFloatOrHalf (dst, [&]<typename To> (To) { copyElements<From, To> (params, dst); });
                     });
}

std::size_t copyWorkSize (const tl_tensor* node, int n_tasks)
{
    // The rows that are converted are the source's, which may be longer than the node's.
    return tl_is_quantized (node->type) ? sizeof (float) * node->src[0]->ne[0] * n_tasks : 0;
}

void repeat (const tl_compute_params& params, tl_tensor* dst)
{
    const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
    TL_ASSERT (tl_can_repeat (src0, dst));

    if (src0->type != TL_TYPE_F16)
    {
        requireFloatRows (dst);
        return repeatRows<float> (params, dst);
    }

    TL_ASSERT (nb0 == sizeof (tl_fp16_t));
    TL_ASSERT (nb00 == sizeof (tl_fp16_t));
    repeatRows<tl_fp16_t> (params, dst);
}

void repeatBack (const tl_compute_params& params, tl_tensor* dst)
{
    const auto* src0 = dst->src[0];
    // Several source rows add to the same row of dst, so tasks that share out source rows would
    // collide.
    TL_ASSERT (params.nth == 1);
    TL_ASSERT (tl_can_repeat (dst, src0));
    requireFloatRows (dst);

    // The sums below start from what dst holds, so all of it has to be cleared before the first
    // source row.
    forEachRow (params, dst, [&] (RowIndex row) { tl_vec_set_f32 (dst->ne[0], rowOf (dst, row), 0); });

    forEachRow (params, src0,
                [&] (RowIndex row)
                {
                    // A source row of 6 folds into a dst row of 3 as two pieces, from 0 and from
                    // 3.
                    for (std::int64_t start = 0; start < src0->ne[0]; start += dst->ne[0])
                        tl_vec_acc_f32 (dst->ne[0], rowOf (dst, tiledInto (dst, row)), rowOf (src0, row) + start);
                });
}

void concat (const tl_compute_params& params, tl_tensor* dst)
{
    const auto *src0 = dst->src[0], *src1 = dst->src[1];
    requireFloatRows (dst);
    TL_ASSERT_AS (src1->nb[0] == sizeof (float), "nb10 == sizeof(float)");

    forEachRow (params, dst,
                [&] (RowIndex row)
                {
                    // The sources are joined along dimension 2. If src0 has 3 there, the dst row
                    // with i2 = 4 comes from i2 = 1 of src1.
                    const auto* source = row.i2 < src0->ne[2] ? rowOf (src0, row)
                                                              : rowOf (src1, { row.i1, row.i2 - src0->ne[2], row.i3 });
                    tl_vec_cpy_f32 (dst->ne[0], rowOf (dst, row), source);
                });
}
} // namespace tl_kernels
