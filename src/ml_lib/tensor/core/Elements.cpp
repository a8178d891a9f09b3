/*
 * Reads and writes tensor elements as floats, whatever their stored type. An index is turned into
 * an address through the strides, and a visitor then picks the element type and converts. Access
 * by logical index first splits the index into four, so it also works on transposed views.
 */
#include "ml_lib/tensor/core/Elements.h"

#include "ml_lib/tensor/numeric/Vectors.h"

namespace
{
/** Calls the visitor with the address as a pointer to the tensor's element type. */
template <typename Visitor>
auto visitTyped (tl_type type, void* address, Visitor visit)
{
    // Types without a case, the block types among them, end the process. The visitor must return
    // the same type for each element type.
    switch (type)
    {
        case TL_TYPE_F32: return visit (static_cast<float*> (address));
        case TL_TYPE_F16: return visit (static_cast<tl_fp16_t*> (address));
        case TL_TYPE_I8: return visit (static_cast<std::int8_t*> (address));
        case TL_TYPE_I16: return visit (static_cast<std::int16_t*> (address));
        case TL_TYPE_I32: return visit (static_cast<std::int32_t*> (address));
        default: TL_UNSUPPORTED();
    }
}

float read (const tl_tensor* t, const tl_extents& i)
{
    return visitTyped (t->type, tl_element<void> (t, i[0], i[1], i[2], i[3]),
                       [] (const auto* element) { return tl_to_float (*element); });
}

// Fills adjacent addresses without looking at nb[0], so a count above 1 needs elements that lie
// side by side.
void write (const tl_tensor* t, const tl_extents& i, std::int64_t count, float value)
{
    visitTyped (t->type, tl_element<void> (t, i[0], i[1], i[2], i[3]),
                [=]<typename Element> (Element* first) { tl_vec_set (count, first, tl_from_float<Element> (value)); });
}
} // namespace

tl_tensor* tl_set_zero (tl_tensor* t)
{
    std::memset (t->data, 0, tl_nbytes (t));
    return t;
}

tl_tensor* tl_set_f32 (tl_tensor* t, float value)
{
    // Rows are counted across dimensions 1 to 3 but stepped by nb[1] alone, which needs them
    // evenly spaced.
    for (std::int64_t row = 0; row < tl_nrows (t); ++row)
        write (t, { 0, row, 0, 0 }, t->ne[0], value);

    return t;
}

float tl_get_f32_nd (const tl_tensor* t, int i0, int i1, int i2, int i3)
{
    return read (t, { i0, i1, i2, i3 });
}

void tl_set_f32_nd (const tl_tensor* t, int i0, int i1, int i2, int i3, float value)
{
    write (t, { i0, i1, i2, i3 }, 1, value);
}

float tl_get_f32_1d (const tl_tensor* t, int i)
{
    return read (t, tl_unravel_index (t, i));
}

void tl_set_f32_1d (const tl_tensor* t, int i, float value)
{
    write (t, tl_unravel_index (t, i), 1, value);
}

// With extents 4, 3, 2, 1, index 17 is in row 4 and plane 1, which gives 1, 1, 1, 0. The first
// three extents must not be zero. The last index is not wrapped, so it shows an overrun.
tl_extents tl_unravel_index (const tl_tensor* t, std::int64_t i)
{
    const auto row = i / t->ne[0];
    const auto plane = row / t->ne[1];
    return { i % t->ne[0], row % t->ne[1], plane % t->ne[2], plane / t->ne[2] };
}

void tl_unravel_index (const tl_tensor* t, std::int64_t i, std::int64_t* i0, std::int64_t* i1, std::int64_t* i2,
                       std::int64_t* i3)
{
    const auto indices = tl_unravel_index (t, i);
    const std::array outputs { i0, i1, i2, i3 };

    for (int dimension = 0; dimension < TL_MAX_DIMS; ++dimension)
        if (outputs[dimension] != nullptr)
            *outputs[dimension] = indices[dimension];
}
