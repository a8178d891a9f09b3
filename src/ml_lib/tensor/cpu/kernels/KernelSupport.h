#pragma once

#include "ml_lib/tensor/core/Elements.h"
#include "ml_lib/tensor/cpu/ComputeParams.h"
#include "ml_lib/tensor/numeric/Vectors.h"

#include <algorithm>

// What the kernels share: splitting work among tasks, and finding rows through the strides.
namespace tl_kernels
{
struct Range
{
    std::int64_t begin, end;
};

/** This task's share of some units, as one chunk; it may be empty. */
inline Range chunkOf (const tl_compute_params& params, std::int64_t count)
{
    const auto length = (count + params.nth - 1) / params.nth;
    const auto begin = std::min (length * params.ith, count);
    return { begin, std::min (begin + length, count) };
}

struct RowIndex
{
    std::int64_t i1, i2, i3;
};

inline RowIndex rowIndexOf (const tl_tensor* t, std::int64_t flatIndex)
{
    const auto plane = flatIndex / t->ne[1];
    return { flatIndex % t->ne[1], plane % t->ne[2], plane / t->ne[2] };
}

/** Visits this task's chunk of a tensor's rows. */
template <typename Visitor>
void forEachRow (const tl_compute_params& params, const tl_tensor* t, Visitor visit)
{
    const auto rows = chunkOf (params, tl_nrows (t));

    for (auto flatIndex = rows.begin; flatIndex < rows.end; ++flatIndex)
        visit (rowIndexOf (t, flatIndex));
}

template <typename Element = float>
Element& elementOf (const tl_tensor* t, std::int64_t i0, RowIndex row)
{
    return *tl_element<Element> (t, i0, row.i1, row.i2, row.i3);
}

template <typename Element = float>
Element* rowOf (const tl_tensor* t, RowIndex row)
{
    return tl_element<Element> (t, 0, row.i1, row.i2, row.i3);
}

/** The row of t that lies at this place when t is tiled over a larger tensor. */
inline RowIndex tiledInto (const tl_tensor* t, RowIndex row)
{
    return { row.i1 % t->ne[1], row.i2 % t->ne[2], row.i3 % t->ne[3] };
}

/** This task's own floats in the work buffer, a cache line away from its neighbours'. */
inline float* workSliceOf (const tl_compute_params& params, std::int64_t length)
{
    return static_cast<float*> (params.wdata) + params.ith * (length + CACHE_LINE_SIZE / sizeof (float));
}

/** The first two sources of a node, and the element strides of the node and of both (0 for an absent one). */
struct Operands
{
    explicit Operands (const tl_tensor* dst)
        : src0 (dst->src[0]),
          src1 (dst->src[1]),
          nb0 (dst->nb[0]),
          nb00 (src0->nb[0]),
          nb10 (src1 != nullptr ? src1->nb[0] : 0)
    {
    }

    const tl_tensor *src0, *src1;
    std::size_t nb0, nb00, nb10;
};

/** For a kernel that has no variant for other types. */
inline void requireF32 (const tl_tensor* t)
{
    if (t->type != TL_TYPE_F32)
        TL_UNSUPPORTED();
}

/** The node and its first source are floats in rows of adjacent elements. */
inline void requireFloatRows (const tl_tensor* dst)
{
    const auto [src0, src1, nb0, nb00, nb10] = Operands (dst);
    requireF32 (src0);
    TL_ASSERT (nb0 == sizeof (float));
    TL_ASSERT (nb00 == sizeof (float));
}

/** Calls the visitor with a value of the tensor's element type, which must be float or half. */
template <typename Visitor>
void withFloatOrHalf (const tl_tensor* t, Visitor visit)
{
    if (t->type == TL_TYPE_F16)
        return visit (tl_fp16_t {});

    requireF32 (t);
    visit (float {});
}

/** Adjacent floats, with strides that grow from each dimension to the next. */
void requireOrderedFloats (const tl_tensor* t);

/** The element with an index that counts in logical order, without the padding. */
template <typename Element = float>
Element& logicalElementOf (const tl_tensor* t, std::int64_t index)
{
    return elementOf<Element> (t, index % t->ne[0], rowIndexOf (t, index / t->ne[0]));
}

/** Describes memory without row padding, such as a work buffer, so that it can be addressed like any tensor. */
tl_tensor packedTensor (const tl_extents& ne, tl_type type, void* data);

/** Copies a row of floats, halves or quantized blocks. */
void rowToFloats (const tl_tensor* t, RowIndex row, float* floats);

/** Starts a node of floats as a copy of its first source, unless they share their data. */
void copyFirstSource (tl_tensor* dst);

inline float dotOf (std::int64_t n, const float* x, const float* y)
{
    float sum;
    tl_vec_dot_f32 (n, &sum, x, y);
    return sum;
}

inline float dotOf (std::int64_t n, const tl_fp16_t* x, const tl_fp16_t* y)
{
    float sum;
    tl_vec_dot_f16 (n, &sum, x, y);
    return sum;
}

/** The most rows that addRowsInOrder takes at once. */
constexpr std::int64_t mostRowsInOrder = 8;

template <std::int64_t Count>
void addRowsInOrder (float* totals, const float* const* rows, std::int64_t length)
{
    float sums[Count];
    std::copy_n (totals, Count, sums);

    for (std::int64_t t = 0; t < length; ++t)
        for (std::int64_t r = 0; r < Count; ++r)
            sums[r] += rows[r][t];

    std::copy_n (sums, Count, totals);
}

/** Adds each row to its total, one value after another in single precision, as a plain loop does. The rows' sums wait
    on their last additions side by side. */
inline void addRowsInOrder (float* totals, const float* const* rows, std::int64_t count, std::int64_t length)
{
    switch (count)
    {
        case 1: return addRowsInOrder<1> (totals, rows, length);
        case 2: return addRowsInOrder<2> (totals, rows, length);
        case 3: return addRowsInOrder<3> (totals, rows, length);
        case 4: return addRowsInOrder<4> (totals, rows, length);
        case 5: return addRowsInOrder<5> (totals, rows, length);
        case 6: return addRowsInOrder<6> (totals, rows, length);
        case 7: return addRowsInOrder<7> (totals, rows, length);
        case 8: return addRowsInOrder<8> (totals, rows, length);
        default: TL_UNSUPPORTED();
    }
}
} // namespace tl_kernels
