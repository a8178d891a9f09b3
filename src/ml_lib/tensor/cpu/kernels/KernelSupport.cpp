/*
 * Backs the kernels with a stride check, a descriptor for packed memory and a row conversion,
 * which copyFirstSource applies to each row of a node.
 */
#include "ml_lib/tensor/cpu/kernels/KernelSupport.h"

namespace tl_kernels
{
void requireOrderedFloats (const tl_tensor* t)
{
    const auto [nb0, nb1, nb2, nb3] = t->nb;
    TL_ASSERT (nb0 == sizeof (float));
    TL_ASSERT (nb0 <= nb1);
    TL_ASSERT (nb1 <= nb2);
    TL_ASSERT (nb2 <= nb3);
}

tl_tensor packedTensor (const tl_extents& ne, tl_type type, void* data)
{
    // Block types are sized by the block: 64 elements in blocks of 32 take two block sizes.
    // Multiplying first keeps the division exact for whole blocks.
    const std::size_t rowSize = tl_type_size (type) * ne[0] / tl_block_size (type);
    const std::size_t planeSize = rowSize * ne[1], cubeSize = planeSize * ne[2];
    return { .type = type,
             .n_dims = TL_MAX_DIMS,
             .ne = ne,
             .nb = { tl_type_size (type), rowSize, planeSize, cubeSize },
             .data = data };
}

void rowToFloats (const tl_tensor* t, RowIndex row, float* floats)
{
    // A type without a converter must be plain float, which is copied as it is.
    if (const auto convert = tl_get_type_traits (t->type).to_float)
        return convert (rowOf<void> (t, row), floats, t->ne[0]);

    requireF32 (t);
    tl_vec_cpy_f32 (t->ne[0], floats, rowOf (t, row));
}

void copyFirstSource (tl_tensor* dst)
{
    if (dst->data != dst->src[0]->data)
        forEachRow ({}, dst, [&] (RowIndex row) { rowToFloats (dst->src[0], row, rowOf (dst, row)); });
}
} // namespace tl_kernels
