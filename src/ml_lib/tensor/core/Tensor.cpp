/*
 * Answers questions about a tensor's shape and memory layout, and stores its name and operation
 * parameters. The layout tests build on each other and compare the strides with those a new tensor
 * of the same extents would have. The functions work on the record alone and never touch the
 * tensor's data.
 */
#include "ml_lib/tensor/core/Tensor.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// An extent of 2 tiles to 6 but not to 5. An extent of 0 tiles only to 0, and testing for it first
// avoids a division by zero.
bool tilesFrom (int firstDimension, const tl_tensor* a, const tl_tensor* b)
{
    for (int i = firstDimension; i < TL_MAX_DIMS; ++i)
        if (a->ne[i] == 0 ? b->ne[i] != 0 : b->ne[i] % a->ne[i] != 0)
            return false;

    return true;
}
} // namespace

std::int64_t tl_nelements (const tl_tensor* t)
{
    return t->ne[0] * tl_nrows (t);
}

std::int64_t tl_nelements_padded (const tl_tensor* t)
{
    return tl_padded_length (t->ne[0], t->type) * tl_nrows (t);
}

std::int64_t tl_nrows (const tl_tensor* t)
{
    return t->ne[1] * t->ne[2] * t->ne[3];
}

std::size_t tl_element_size (const tl_tensor* t)
{
    return tl_type_size (t->type);
}

std::size_t tl_nbytes (const tl_tensor* t)
{
    // Adds the steps to the last element of each dimension. For 5 by 3 floats that is 4 + 7 * 4 =
    // 32 for a padded row, plus 2 * 32 for the other rows: 96.
    const auto blockSize = tl_block_size (t->type);
    std::size_t bytes = blockSize == 1 ? tl_element_size (t) + (tl_padded_length (t->ne[0], t->type) - 1) * t->nb[0]
                                       : t->ne[0] * t->nb[0] / blockSize;

    for (int i = 1; i < TL_MAX_DIMS; ++i)
        bytes += (t->ne[i] - 1) * t->nb[i];

    return bytes;
}

bool tl_is_scalar (const tl_tensor* t)
{
    return t->ne[0] == 1 && tl_is_vector (t);
}

bool tl_is_vector (const tl_tensor* t)
{
    return t->ne[1] == 1 && tl_is_matrix (t);
}

bool tl_is_matrix (const tl_tensor* t)
{
    return t->ne[2] == 1 && t->ne[3] == 1;
}

bool tl_is_view (const tl_tensor* t)
{
    return t->view_src != nullptr;
}

bool tl_is_transposed (const tl_tensor* t)
{
    return t->nb[0] > t->nb[1];
}

bool tl_is_contiguous (const tl_tensor* t)
{
    return tl_is_contiguous_except_dim_1 (t) && t->nb[1] == tl_row_size (t->ne[0], t->nb[0], t->type);
}

bool tl_is_contiguous_except_dim_1 (const tl_tensor* t)
{
    // Leaves nb[1] unchecked against the row's length, so rows may have gaps between them.
    return t->nb[0] == tl_element_size (t) && t->nb[2] == t->nb[1] * t->ne[1] && t->nb[3] == t->nb[2] * t->ne[2];
}

bool tl_is_padded_1d (const tl_tensor* t)
{
    return tl_is_contiguous_except_dim_1 (t);
}

bool tl_is_packed (const tl_tensor* t)
{
    // A row of 8 floats passes and one of 5 does not. A row of 4 halves fails too, since halves
    // are padded to 8.
    return tl_is_contiguous (t) && tl_padded_length (t->ne[0], t->type) == t->ne[0];
}

bool tl_are_same_shape (const tl_tensor* a, const tl_tensor* b)
{
    return a->ne == b->ne;
}

bool tl_can_repeat (const tl_tensor* a, const tl_tensor* b)
{
    return tilesFrom (0, a, b);
}

bool tl_can_repeat_rows (const tl_tensor* a, const tl_tensor* b)
{
    return a->ne[0] == b->ne[0] && tilesFrom (1, a, b);
}

bool tl_can_out_prod (const tl_tensor* a, const tl_tensor* b)
{
    return a->ne[1] == b->ne[1] && tilesFrom (2, a, b);
}

// The order matters: a is the one that is tiled over dimensions 2 and 3 of b, while dimension 0
// must match exactly.
bool tl_can_mul_mat (const tl_tensor* a, const tl_tensor* b)
{
    return a->ne[0] == b->ne[0] && tilesFrom (2, a, b);
}

tl_tensor* tl_set_name (tl_tensor* t, const char* name)
{
    return tl_format_name (t, "%s", name);
}

tl_tensor* tl_format_name (tl_tensor* t, const char* format, ...)
{
    char name[TL_MAX_NAME] {}; // The old name may be one of the arguments.
    va_list arguments;
    va_start (arguments, format);
    // Cuts the text to 63 characters and a terminator. Copying the whole array then also clears
    // what was left of a longer old name.
    std::vsnprintf (name, sizeof (name), format, arguments);
    va_end (arguments);

    std::memcpy (t->name, name, sizeof (name));
    return t;
}

void tl_set_op_params (tl_tensor* tensor, const void* params, std::size_t size)
{
    TL_ASSERT (tensor != NULL);
    TL_ASSERT (size <= TL_MAX_OP_PARAMS);
    // Words beyond the given size keep their old values.
    std::memcpy (tensor->op_params, params, size);
}

// The word must be from 0 to 7; it is not checked.
std::int32_t tl_get_op_params_i32 (const tl_tensor* tensor, int word)
{
    return tensor->op_params[word];
}

void tl_set_op_params_i32 (tl_tensor* tensor, int word, std::int32_t value)
{
    tensor->op_params[word] = value;
}

tl_unary_op tl_get_unary_op (const tl_tensor* tensor)
{
    TL_ASSERT (tensor->op == TL_OP_UNARY);
    return static_cast<tl_unary_op> (tl_get_op_params_i32 (tensor, 0));
}
