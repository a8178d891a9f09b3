#pragma once

#include "ml_lib/tensor/gpu/GpuContext.h"

// Tensors keep their host addresses. The device works on its own copy of each registered block, and only the
// transfers below bring the two together. They throw tl_gpu_error for a tensor that lies in no registered block.

constexpr std::size_t TL_GPU_MAX_BUFFERS = 16;

/** Copies a host block to the device. One that exceeds the device's largest buffer becomes several views, which
    overlap by more than max_size, the size of its largest tensor. False, with the reason in the log, if it fails. */
bool tl_gpu_add_buffer (tl_gpu_context* ctx, const char* name, void* data, std::size_t size, std::size_t max_size);

/** The buffer that holds a tensor, and its place there; or null. */
webgpu::Object* tl_gpu_get_buffer (const tl_gpu_context* ctx, const tl_tensor* t, std::uint64_t* offset);

/** The same as a binding, which throws instead. */
webgpu::BindGroupEntry tl_gpu_locate (const tl_gpu_context* ctx, const tl_tensor* t);

/** Queues a copy of a contiguous tensor to the device. */
void tl_gpu_set_tensor (tl_gpu_context* ctx, const tl_tensor* t);

/** Fetch a contiguous tensor, or a whole block that was not split, and wait for it. */
void tl_command_encoder_get_tensor (tl_gpu_context* ctx, tl_tensor* t);
void tl_command_encoder_read_back_buffer (tl_gpu_context* ctx, const char* name);
