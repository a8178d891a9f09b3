#pragma once

#include "ml_lib/tensor/backend/Backend.h"

#include <optional>
#include <stdexcept>

/** Thrown when the device fails, or lacks a tensor. The results of that computation are lost. */
struct tl_gpu_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct tl_gpu_settings
{
    /** A GPU that is emulated on the processor is far slower than the CPU back end, and only of use to tests. */
    bool accept_software_adapter = false;

    /** Lowers the device's own limit, above which a registered block is split. */
    std::optional<std::uint64_t> max_buffer_size;
};

/** For the back ends that are created from now on. Not to be changed while another thread creates one. */
extern tl_gpu_settings tl_gpu_current_settings;

/** A back end that computes through WebGPU, on its own copies of registered host blocks. Tensors must start at
    multiples of 256 bytes in their blocks. Null without the library, or without a GPU that it can use. */
std::unique_ptr<tl_backend> tl_backend_gpu_init();
