/*
 * Records graph nodes that carry the caller's own function as their parameter. Nothing is called
 * here: the function runs when the node is computed, so it must still be valid then.
 */
#include "ml_lib/tensor/ops/Callbacks.h"

#include "ml_lib/tensor/ops/Recording.h"

tl_tensor* tl_map_unary_f32 (tl_context* ctx, tl_tensor* a, tl_unary_op_f32_t function)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_UNARY, { a }), function);
}

tl_tensor* tl_map_binary_f32 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_binary_op_f32_t function)
{
    // The row function gets a single length for both operands, so their shapes must agree. The
    // custom variants hand over whole tensors and leave such checks to the function.
    TL_ASSERT (tl_are_same_shape (a, b));
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_BINARY, { a, b }), function);
}

tl_tensor* tl_map_custom1_f32 (tl_context* ctx, tl_tensor* a, tl_custom1_op_f32_t function)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_CUSTOM1_F32, { a }), function);
}

tl_tensor* tl_map_custom2_f32 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_custom2_op_f32_t function)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_CUSTOM2_F32, { a, b }), function);
}

tl_tensor* tl_map_custom3_f32 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_tensor* c, tl_custom3_op_f32_t function)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_CUSTOM3_F32, { a, b, c }), function);
}

tl_tensor* tl_map_custom1 (tl_context* ctx, tl_tensor* a, tl_custom_op<tl_custom1_op_t> op)
{
    // The function, task limit and userdata pointer are stored together. What userdata points to
    // stays the caller's, and must live until the node has been computed.
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_CUSTOM1, { a }), op);
}

tl_tensor* tl_map_custom2 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_custom_op<tl_custom2_op_t> op)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_CUSTOM2, { a, b }), op);
}

tl_tensor* tl_map_custom3 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_tensor* c, tl_custom_op<tl_custom3_op_t> op)
{
    return tl_with_params (tl_record_like_first (ctx, TL_OP_MAP_CUSTOM3, { a, b, c }), op);
}
