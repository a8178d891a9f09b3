/*
 * Joins the four shared WGSL files and the kernel's own into one text; kernels with the same file
 * get identical text.
 */
#include "ml_lib/tensor/gpu/Kernels.h"

#include "GpuShaders.h"

std::string tl_gpu_assemble_source (const tl_gpu_kernel_source& kernel)
{
    std::string source;

    for (const auto* file : { "header.wgsl", "linear_accessors.wgsl", "source_setters.wgsl", "half_accessors.wgsl" })
        source += GpuShaders::find (file);

    return source += GpuShaders::find (kernel.file);
}
