#pragma once

#include "ml_lib/tensor/core/Context.h"

// Nodes that the caller's own function computes. Each has the type and shape of its first source.

/** Called for each row of floats. */
using tl_unary_op_f32_t = void (*) (int n, float* dst, const float* a);
using tl_binary_op_f32_t = void (*) (int n, float* dst, const float* a, const float* b);

tl_tensor* tl_map_unary_f32 (tl_context* ctx, tl_tensor* a, tl_unary_op_f32_t function);
tl_tensor* tl_map_binary_f32 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_binary_op_f32_t function);

/** Called once for the whole node. */
using tl_custom1_op_f32_t = void (*) (tl_tensor* dst, const tl_tensor* a);
using tl_custom2_op_f32_t = void (*) (tl_tensor* dst, const tl_tensor* a, const tl_tensor* b);
using tl_custom3_op_f32_t = void (*) (tl_tensor* dst, const tl_tensor* a, const tl_tensor* b, const tl_tensor* c);

tl_tensor* tl_map_custom1_f32 (tl_context* ctx, tl_tensor* a, tl_custom1_op_f32_t function);
tl_tensor* tl_map_custom2_f32 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_custom2_op_f32_t function);
tl_tensor* tl_map_custom3_f32 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_tensor* c, tl_custom3_op_f32_t function);

/** Called by each of nth tasks, at the same time; the function splits the work. */
using tl_custom1_op_t = void (*) (tl_tensor* dst, const tl_tensor* a, int ith, int nth, void* userdata);
using tl_custom2_op_t = void (*) (tl_tensor* dst, const tl_tensor* a, const tl_tensor* b, int ith, int nth,
                                  void* userdata);
using tl_custom3_op_t = void (*) (tl_tensor* dst, const tl_tensor* a, const tl_tensor* b, const tl_tensor* c, int ith,
                                  int nth, void* userdata);

constexpr int TL_N_TASKS_MAX = -1;

template <typename Function>
struct tl_custom_op
{
    Function function;
    std::int32_t n_tasks = TL_N_TASKS_MAX; ///< at most
    void* userdata = nullptr;
};

tl_tensor* tl_map_custom1 (tl_context* ctx, tl_tensor* a, tl_custom_op<tl_custom1_op_t> op);
tl_tensor* tl_map_custom2 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_custom_op<tl_custom2_op_t> op);
tl_tensor* tl_map_custom3 (tl_context* ctx, tl_tensor* a, tl_tensor* b, tl_tensor* c, tl_custom_op<tl_custom3_op_t> op);
