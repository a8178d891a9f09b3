#include "ml_lib/tensor/gpu/WebGpuLibrary.h"

#include "platform/Folders.h"

namespace webgpu
{
std::unique_ptr<Library> Library::load()
{
    for (const auto& folder : { platform::getResourcesFolder(), platform::getModuleFolder() })
    {
        // A relative path would let the host's working folder decide what is loaded.
        if (! folder.is_absolute())
            continue;

        auto library = std::make_unique<Library> (folder / platform::SharedLibrary::getFileName ("webgpu_wrapper"));

        if (library->isComplete)
            return library;
    }

    return nullptr;
}
} // namespace webgpu
