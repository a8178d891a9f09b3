#pragma once

#include "ml_lib/tensor/core/Context.h"

#include <initializer_list>

// What all constructors share. A constructor computes nothing: it makes the result and records how to compute it.

/** Whether any of these tensors is present and has a gradient. */
bool tl_any_grad (std::initializer_list<const tl_tensor*> tensors);

/** Turns a new tensor into a node, with a gradient tensor of its own shape if it needs one. */
tl_tensor* tl_record (tl_context* ctx, tl_tensor* tensor, tl_op op, std::initializer_list<tl_tensor*> sources,
                      bool needs_grad);

/** The same for a node that needs a gradient when any of its sources has one. */
tl_tensor* tl_record (tl_context* ctx, tl_tensor* tensor, tl_op op, std::initializer_list<tl_tensor*> sources);

/** A node with the type and shape of its first source, which needs a gradient when any source has one. */
tl_tensor* tl_record_like_first (tl_context* ctx, tl_op op, std::initializer_list<tl_tensor*> sources);

/** The same for a node of a given shape and type. */
tl_tensor* tl_record_shaped (tl_context* ctx, tl_op op, const tl_extents& ne, std::initializer_list<tl_tensor*> sources,
                             tl_type type = TL_TYPE_F32);

template <typename Params>
tl_tensor* tl_with_params (tl_tensor* tensor, const Params& params)
{
    tl_set_op_params (tensor, params);
    return tensor;
}
