/*
 * Lists the compute kernels by entry point and shader file, and lets other code name one by a
 * string literal that turns into an index while compiling. A tl_gpu_kernel holds just that index
 * into TL_GPU_KERNELS, so no name is searched for at run time. The row at the index is what
 * tl_gpu_assemble_source takes to build the module's text.
 */
#pragma once

#include <string>
#include <string_view>

struct tl_gpu_kernel_source
{
    std::string_view name; ///< the entry point, without "kernel_"
    std::string_view file; ///< in shaders/
};

// A row's position is its index. Names must differ, because the search stops at the first match,
// but several rows may share a file.
inline constexpr tl_gpu_kernel_source TL_GPU_KERNELS[] {
    { "silu", "elementwise.wgsl" },
    { "conv_1d_small_kern", "convolution.wgsl" },
    { "conv_1d_small_kern_pf16", "convolution.wgsl" },
    { "conv_1d_small_kern_simpl", "convolution.wgsl" },
    { "conv_1d_small_kern_no_offsets", "convolution.wgsl" },
    { "conv_1d_small_kern_no_offset_small_dil", "convolution.wgsl" },
    { "conv_1d_small_kern_div_no_offs_pf16", "convolution.wgsl" },
    { "add_and_trim", "shifted_sums.wgsl" },
    { "add_and_trim_pf16", "shifted_sums.wgsl" },
    { "scale", "elementwise.wgsl" },
    { "scale_pf16", "elementwise.wgsl" },
    { "scale_inplace", "elementwise.wgsl" },
    { "scale_inplace_pf16", "elementwise.wgsl" },
    { "sub", "elementwise.wgsl" },
    { "sub_pf16", "elementwise.wgsl" },
    { "sqr", "elementwise.wgsl" },
    { "sqr_pf16", "elementwise.wgsl" },
    { "sum", "sum.wgsl" },
    { "sum_pf16", "sum.wgsl" },
    { "repeat", "tiling.wgsl" },
    { "repeat_pf16", "tiling.wgsl" },
    { "mul", "tiling.wgsl" },
    { "mul_pf16", "tiling.wgsl" },
    { "conv_1d_small_kern_back_filter", "filter_gradient.wgsl" },
    { "conv_1d_small_kern_back_filter_pf16", "filter_gradient.wgsl" },
    { "conv_1d_small_kern_back_input", "input_gradient.wgsl" },
    { "conv_1d_small_kern_back_input_pf16", "input_gradient.wgsl" },
    { "conv_1d_small_kern_back_input_large_dil", "input_gradient.wgsl" },
    { "acc", "shifted_sums.wgsl" },
    { "acc_pf16", "shifted_sums.wgsl" },
    { "add_and_tanh_back", "elementwise.wgsl" },
    { "add_and_tanh_back_pf16", "elementwise.wgsl" },
    { "add", "tiling.wgsl" },
    { "add_pf16", "tiling.wgsl" },
    { "conv_1d_small_kern_back_bias", "bias_gradient.wgsl" },
    { "conv_1d_small_kern_back_bias_pf16", "bias_gradient.wgsl" },
    { "special_adam_step", "adam.wgsl" },
    { "special_adam_step_pf16", "adam.wgsl" },
    { "special_adam_step_inplace", "adam.wgsl" },
    { "conv_1d_small_kern_back_bias_stage1", "bias_gradient.wgsl" },
    { "conv_1d_small_kern_back_bias_stage2", "bias_gradient.wgsl" },
    { "conv_1d_small_kern_back_filter_stage1", "filter_gradient.wgsl" },
    { "conv_1d_small_kern_back_filter_stage2", "filter_gradient.wgsl" },
    { "conv_1d_small_kern_back_filter_nk1", "filter_gradient.wgsl" },
};

/** A row of that table, found by name while compiling: a name that it lacks does not compile. */
struct tl_gpu_kernel
{
    // Not explicit, so that a literal converts by itself where a kernel is expected.
    consteval tl_gpu_kernel (const char* name)
    {
        // Whole names are compared: "scale" passes over the convolution rows and stops at index 9,
        // one before "scale_pf16". Reading past the last row is not a constant expression, which
        // is what rejects an unknown name.
        while (TL_GPU_KERNELS[index].name != name)
            ++index;
    }

    std::size_t index = 0;
};

/** The WGSL text of a kernel's module: what all kernels share, and then its own file. */
std::string tl_gpu_assemble_source (const tl_gpu_kernel_source& kernel);
