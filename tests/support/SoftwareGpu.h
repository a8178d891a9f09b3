#pragma once

#include "ml_lib/tensor/gpu/GpuBackend.h"
#include "platform/Folders.h"
#include "support/ScratchHome.h"

#include <cstdlib>

namespace support
{
/** While this lives, the GPU back end finds the library that scripts/test fetches, and a device in software.
    Set VK_ICD_FILENAMES to run the same tests on another Vulkan driver. */
class SoftwareGpu
{
public:
    SoftwareGpu()
    {
        setenv ("VK_ICD_FILENAMES", "/usr/lib/chromium/vk_swiftshader_icd.json", 0);
        std::filesystem::create_symlink (getBuildFolder().parent_path() / "webgpu" / link.filename(), link);
        tl_gpu_current_settings.accept_software_adapter = true;
    }

    ~SoftwareGpu()
    {
        tl_gpu_current_settings = {};
        std::filesystem::remove (link);
    }

private:
    const platform::Path link = platform::getResourcesFolder() / "libwebgpu_wrapper.so";
};
} // namespace support
