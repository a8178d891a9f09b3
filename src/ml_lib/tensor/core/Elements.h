#pragma once

#include "ml_lib/tensor/core/Tensor.h"

/** The address of an element, found through the strides. */
template <typename Element = float>
Element* tl_element (const tl_tensor* t, std::int64_t i0, std::int64_t i1 = 0, std::int64_t i2 = 0, std::int64_t i3 = 0)
{
    const auto offset = i0 * t->nb[0] + i1 * t->nb[1] + i2 * t->nb[2] + i3 * t->nb[3];
    return reinterpret_cast<Element*> (static_cast<std::byte*> (t->data) + offset);
}

/** Clears the padding too. */
tl_tensor* tl_set_zero (tl_tensor* t);

// Access to floats, halves and integers as floats. Integers are truncated towards zero and wrap to their width.
tl_tensor* tl_set_f32 (tl_tensor* t, float value);
float tl_get_f32_nd (const tl_tensor* t, int i0, int i1, int i2, int i3);
void tl_set_f32_nd (const tl_tensor* t, int i0, int i1, int i2, int i3, float value);

/** The index counts elements in logical order, without the padding. */
float tl_get_f32_1d (const tl_tensor* t, int i);
void tl_set_f32_1d (const tl_tensor* t, int i, float value);

/** The four indices of the element with a logical index. */
tl_extents tl_unravel_index (const tl_tensor* t, std::int64_t i);

/** The same, written to each output that is not null. */
void tl_unravel_index (const tl_tensor* t, std::int64_t i, std::int64_t* i0, std::int64_t* i1, std::int64_t* i2,
                       std::int64_t* i3);
