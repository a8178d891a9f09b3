/*
 * Opens a WebGPU device and prepares what a computation needs of it: buffers, layouts and one
 * pipeline for each kernel. openDevice must run first, since every later step uses the device, and
 * the layouts must exist before the pipelines. A failure shows as a null object, a failed status,
 * or a text that a device callback left in the context's error. Each becomes a tl_gpu_error that
 * names the failed step, which tl_gpu_init logs before it returns null.
 */
#include "ml_lib/tensor/gpu/GpuContext.h"
#include "ml_lib/tensor/gpu/Kernels.h"
#include "ml_lib/tensor/gpu/Log.h"

#include <cstdio>
#include <thread>

using namespace webgpu;

namespace
{
void require (bool condition, const std::string& text)
{
    if (! condition)
        throw tl_gpu_error (text);
}

Owned ownRequired (Object* object, Release release, const std::string& name)
{
    require (object != nullptr, name);
    return own (object, release);
}

void onLibraryMessage (LogType type, Text message, void*, void*)
{
    if (type == LogType::error || type == LogType::warning)
        std::fprintf (stderr, "[gpu] [%s] %s\n", type == LogType::error ? "error" : "warn",
                      std::string (message.view()).c_str());
}

/** The first failure is kept: later ones follow from it. */
void noteFailure (void* user, const std::string& text)
{
    if (auto& error = static_cast<tl_gpu_context*> (user)->error; error.empty())
        error = text;
}

void onDeviceError (Object* const*, std::uint32_t type, Text message, void* user, void*)
{
    // The whole message is printed, but only its first line is kept for the exception; without a
    // line break, substr keeps all of it. An empty message is replaced, because an empty error
    // means that nothing has failed.
    const std::string text (message.view());
    std::printf ("[gpu] Error type %u: %s\n", type, text.c_str());
    noteFailure (user, text.empty() ? "unknown error" : text.substr (0, text.find ('\n')));
}

void onDeviceLost (Object* const*, std::uint32_t, Text, void* user, void*)
{
    noteFailure (user, "the device was lost");
}

/** Makes a request and waits for its answer, which is null if it failed. */
template <typename Request, typename Descriptor>
Object* request (const tl_gpu_context& ctx, Request call, const Owned& owner, const Descriptor& descriptor)
{
    // Empty until the callback has run, so that an answer of null, which means failure, still ends
    // the loop below.
    std::optional<Object*> answer;
    const auto onAnswer = [] (std::uint32_t, Object* result, Text, void* user, void*)
    { *static_cast<std::optional<Object*>*> (user) = result; };

    // The callback writes through the address of a local variable, so this function must not
    // return before the answer has come.
    call (owner.get(), &descriptor, { .function = onAnswer, .user = { &answer } });

    while (! answer.has_value())
    {
        ctx.api->instanceProcessEvents (ctx.instance.get());
        std::this_thread::yield();
    }

    return *answer;
}

bool isHardware (const tl_gpu_context& ctx)
{
    AdapterInfo info;

    // An adapter that gives no information counts as software, so openDevice refuses it unless the
    // settings accept such adapters.
    if (ctx.api->adapterGetInfo (ctx.adapter.get(), &info) != success)
        return false;

    const auto type = info.adapterType;
    ctx.api->adapterInfoFreeMembers (info);
    return type != AdapterType::software;
}

void openDevice (tl_gpu_context& ctx, const tl_gpu_settings& settings)
{
    ctx.api = Library::load();
    require (ctx.api != nullptr, "ctx->api");
    const auto& api = *ctx.api;

    // The instance is stored before the first request, because request processes events through
    // ctx.instance while it waits.
    ctx.instance = ownRequired (api.createInstance (nullptr), api.instanceRelease, "ctx->instance");
    ctx.adapter = ownRequired (request (ctx, api.instanceRequestAdapter, ctx.instance, AdapterOptions {}),
                               api.adapterRelease, "ctx->adapter");
    require (settings.accept_software_adapter || isHardware (ctx), "ctx->adapter");

    // The callbacks are given the address of the context, so it must not move while the device
    // lives.
    const DeviceDescriptor descriptor { .onLost = { .function = onDeviceLost, .user = { &ctx } },
                                        .onError = { .function = onDeviceError, .user = { &ctx } } };
    ctx.device = ownRequired (request (ctx, api.adapterRequestDevice, ctx.adapter, descriptor), api.deviceRelease,
                              "ctx->device");
    api.deviceSetLoggingCallback (ctx.device.get(), { .function = onLibraryMessage });

    require (api.deviceGetLimits (ctx.device.get(), &ctx.limits) == success, "ctx->limits");
    // The setting can lower the limit but not raise it: against a device limit of 1 GiB, 256 MiB
    // gives 256 MiB and 2 GiB gives 1 GiB. Without a setting, UINT64_MAX leaves the device's limit
    // as it is.
    ctx.limits.maxBufferSize = std::min (ctx.limits.maxBufferSize, settings.max_buffer_size.value_or (UINT64_MAX));
    ctx.queue = ownRequired (api.deviceGetQueue (ctx.device.get()), api.queueRelease, "ctx->queue");
}

// The library answers a faulty call with an object that cannot be used, and reports the fault to the callback.
Owned requireValid (const tl_gpu_context& ctx, Owned object, const std::string& name)
{
    // A test for null alone would let a faulty object through. The exception carries only the
    // step's name; the text of a device error was printed by onDeviceError.
    require (object != nullptr && ctx.error.empty(), name);
    return object;
}

void createBuffers (tl_gpu_context& ctx)
{
    // One buffer holds the parameters of up to TL_MAX_NODES nodes, and each bind group picks its
    // node's slot by an offset.
    auto parameters = ctx.create_buffer ("tensor_dimension_operation_params", Usage::uniform | Usage::copyDestination,
                                         sizeof (ctx.tensor_dimension_operation_params_host));
    ctx.tensor_dimension_operation_params =
        requireValid (ctx, std::move (parameters), "ctx->tensor_dimension_operation_params");

    // Each source binding has a placeholder of its own, because several sources of a node can be
    // absent at once, and writable bindings may not overlap.
    for (int i = 0; i < TL_MAX_SRC; ++i)
    {
        const auto label = "placeholder_buffer_" + std::to_string (i);
        ctx.placeholder_buffer[i] = requireValid (
            ctx, ctx.create_buffer (label, Usage::storage, PLACEHOLDER_BUFFER_SIZE), "ctx->placeholder_buffer[i]");
    }

    // The 8 bytes match the 64-bit marker that wait_until_idle clears, maps and reads.
    ctx.wait_marker =
        requireValid (ctx, ctx.create_buffer ("ph", Usage::mapRead | Usage::copyDestination, 8), "ctx->wait_marker");

    ctx.bind_group_entries[TL_GPU_PARAMS_BINDING_INDEX] = { .binding = TL_GPU_PARAMS_BINDING_INDEX,
                                                            .buffer = ctx.tensor_dimension_operation_params.get(),
                                                            .size = TL_GPU_PARAMS_SLOT_SIZE };
}

void createLayouts (tl_gpu_context& ctx)
{
    const auto& api = *ctx.api;
    std::array<BindGroupLayoutEntry, TL_GPU_PARAMS_BINDING_INDEX + 1> entries;

    for (std::uint32_t i = 0; i < entries.size(); ++i)
        entries[i].binding = i;

    entries[TL_GPU_PARAMS_BINDING_INDEX].type = BindingType::uniform;
    entries[TL_GPU_PARAMS_BINDING_INDEX].minBindingSize = TL_GPU_PARAMS_SLOT_SIZE;

    const BindGroupLayoutDescriptor group { .label = Text ("tl-gpu-bind-group-layout"),
                                            .entryCount = entries.size(),
                                            .entries = entries.data() };
    // The raw pointer is used again for the pipeline layout after ownership has passed to the
    // context, which keeps the object alive.
    auto* const groupLayout = api.deviceCreateBindGroupLayout (ctx.device.get(), &group);
    ctx.bind_group_layout = requireValid (ctx, own (groupLayout, api.bindGroupLayoutRelease), "ctx->bind_group_layout");

    const PipelineLayoutDescriptor pipeline { .label = Text ("tl-gpu-pipeline-layout"),
                                              .layoutCount = 1,
                                              .layouts = &groupLayout };
    auto* const pipelineLayout = api.deviceCreatePipelineLayout (ctx.device.get(), &pipeline);
    ctx.pipeline_layout = requireValid (ctx, own (pipelineLayout, api.pipelineLayoutRelease), "ctx->pipeline_layout");
}

tl_gpu_pipeline createPipeline (const tl_gpu_context& ctx, const tl_gpu_kernel_source& kernel)
{
    const auto& api = *ctx.api;
    const std::string name (kernel.name), code = tl_gpu_assemble_source (kernel);
    const auto moduleLabel = "tl_shader_module_" + name, pipelineLabel = "compute_pipeline_" + name;
    // The entry point follows from the kernel's name, so the source for "add" must define
    // kernel_add.
    const auto entryPoint = "kernel_" + name;
    tl_gpu_pipeline built;

    const WgslSource source { .code = Text (code) };
    const ShaderModuleDescriptor shader { &source, Text (moduleLabel) };
    auto* const shaderModule = api.deviceCreateShaderModule (ctx.device.get(), &shader);
    built.shader_module = requireValid (ctx, own (shaderModule, api.shaderModuleRelease), "ctx->shader_module_" + name);

    const ComputePipelineDescriptor descriptor { .label = Text (pipelineLabel),
                                                 .layout = ctx.pipeline_layout.get(),
                                                 .shaderModule = shaderModule,
                                                 .entryPoint = Text (entryPoint) };
    auto* const pipeline = api.deviceCreateComputePipeline (ctx.device.get(), &descriptor);
    built.pipeline = requireValid (ctx, own (pipeline, api.computePipelineRelease), "ctx->pipeline_" + name);
    return built;
}
} // namespace

tl_gpu_context_ptr tl_gpu_init()
{
    tl_gpu_log (TL_LOG_LEVEL_INFO, "%s: allocating\n", __func__);
    // Owned from the start, so a failure at any step releases what was made so far through
    // tl_gpu_free. Exceptions other than tl_gpu_error are not caught here and pass to the caller.
    tl_gpu_context_ptr ctx (new tl_gpu_context);

    try
    {
        openDevice (*ctx, tl_gpu_current_settings);
        createBuffers (*ctx);
        createLayouts (*ctx);

        // A pass finds its pipeline by the kernel's index, so no kernel may be skipped or moved
        // here.
        for (const auto& kernel : TL_GPU_KERNELS)
            ctx->pipelines.push_back (createPipeline (*ctx, kernel));

        return ctx;
    }
    catch (const tl_gpu_error& failure)
    {
        tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: assertion failed: %s\n", __func__, failure.what());
        return nullptr;
    }
}

void tl_gpu_free (tl_gpu_context* ctx)
{
    tl_gpu_log (TL_LOG_LEVEL_INFO, "%s: deallocating\n", __func__);
    delete ctx;
}
