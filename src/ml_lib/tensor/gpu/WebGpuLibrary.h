/*
 * Opens a shared library at run time and fills a table of function pointers from it while a
 * Library is being constructed. Each pointer member is initialised by find(), whose result takes
 * on the member's type and binds the symbol of that name. One missing symbol clears isComplete for
 * good, and load() then passes that library by. Objects that the calls return are wrapped by own()
 * with the matching release function of the same table, so they have to be gone before the Library
 * is.
 */
#pragma once

#include "ml_lib/tensor/gpu/WebGpuRecords.h"
#include "platform/SharedLibrary.h"

#include <memory>

namespace webgpu
{
using Release = void (*) (Object*);

// A default one holds no function. That is fine for an empty Owned, because unique_ptr does not
// call its deleter for a null pointer.
struct Releaser
{
    void operator() (Object* object) const { release (object); }

    Release release = nullptr;
};

/** Owns one reference to an object. It must not outlive the library. */
using Owned = std::unique_ptr<Object, Releaser>;

// Takes over the reference that the caller holds and adds none. Every kind of object has the same
// type here, so the compiler cannot notice a release function of the wrong kind.
inline Owned own (Object* object, Release release)
{
    return { object, { release } };
}

/** A WebGPU implementation that was loaded at run time, and the calls that we make to it. */
class Library
{
public:
    /** Looks in the resources folder, and then beside the plug-in. Null if neither has a library with every call. */
    static std::unique_ptr<Library> load();

    explicit Library (const platform::Path& path) : file (path) {}

private:
    // Lets the members below spell out a plain function type. Symbols are found by name alone, so
    // nothing checks these types against the library: a wrong parameter shows up only when the
    // call is made.
    template <typename Signature>
    using Function = Signature*;
    using Bytes = std::uint64_t;
    using Future = std::uint64_t;

    /** Becomes whichever function pointer it initialises. */
    struct Symbol
    {
        // The compiler deduces Signature from the member that is being initialised, so the type is
        // written once, at the member.
        template <typename Signature>
        operator Signature*() const
        {
            Signature* function = nullptr;
            // With &= a later success cannot hide an earlier failure, and the remaining names are
            // still bound.
            owner.isComplete &= owner.file.bind (function, name);
            return function;
        }

        Library& owner;
        const char* name;
    };

    Symbol find (const char* name) { return { *this, name }; }

    // This and isComplete must stay above the function pointers. Members are initialised in the
    // order of declaration, and every find() below uses both: further down, the file would not be
    // open yet, and the initial true would wipe out recorded failures.
    platform::SharedLibrary file;
    bool isComplete = true;

public:
    // Instance and adapter
    Function<Object*(const void* descriptor)> createInstance = find ("wgpuCreateInstance");
    // Deferred callbacks run in here, so a request for an adapter or a device, or a buffer
    // mapping, is not reported until this is called, possibly several times.
    Function<void (Object*)> instanceProcessEvents = find ("wgpuInstanceProcessEvents");
    Function<Future (Object*, const AdapterOptions*, DeferredCallback<RequestCallback>)> instanceRequestAdapter =
        find ("wgpuInstanceRequestAdapter");
    Function<std::uint32_t (Object*, AdapterInfo*)> adapterGetInfo = find ("wgpuAdapterGetInfo");
    // Frees the texts that adapterGetInfo filled in, so whatever is still needed must be copied
    // first.
    Function<void (AdapterInfo)> adapterInfoFreeMembers = find ("wgpuAdapterInfoFreeMembers");
    Function<Future (Object*, const DeviceDescriptor*, DeferredCallback<RequestCallback>)> adapterRequestDevice =
        find ("wgpuAdapterRequestDevice");

    // Device
    Function<std::uint32_t (Object*, Limits*)> deviceGetLimits = find ("wgpuDeviceGetLimits");
    // Gives a reference of its own, to be returned through queueRelease.
    Function<Object*(Object*)> deviceGetQueue = find ("wgpuDeviceGetQueue");
    // Serves messages only, yet a library without it counts as incomplete like any other.
    Function<void (Object*, ImmediateCallback<LogCallback>)> deviceSetLoggingCallback =
        find ("wgpuDeviceSetLoggingCallback");
    Function<Object*(Object*, const BufferDescriptor*)> deviceCreateBuffer = find ("wgpuDeviceCreateBuffer");
    Function<Object*(Object*, const ShaderModuleDescriptor*)> deviceCreateShaderModule =
        find ("wgpuDeviceCreateShaderModule");
    Function<Object*(Object*, const BindGroupLayoutDescriptor*)> deviceCreateBindGroupLayout =
        find ("wgpuDeviceCreateBindGroupLayout");
    Function<Object*(Object*, const PipelineLayoutDescriptor*)> deviceCreatePipelineLayout =
        find ("wgpuDeviceCreatePipelineLayout");
    Function<Object*(Object*, const ComputePipelineDescriptor*)> deviceCreateComputePipeline =
        find ("wgpuDeviceCreateComputePipeline");
    Function<Object*(Object*, const BindGroupDescriptor*)> deviceCreateBindGroup = find ("wgpuDeviceCreateBindGroup");
    Function<Object*(Object*, const Labelled*)> deviceCreateCommandEncoder = find ("wgpuDeviceCreateCommandEncoder");

    // Commands
    Function<Object*(Object*, const ComputePassDescriptor*)> commandEncoderBeginComputePass =
        find ("wgpuCommandEncoderBeginComputePass");
    Function<void (Object*, Object* buffer, Bytes offset, Bytes size)> commandEncoderClearBuffer =
        find ("wgpuCommandEncoderClearBuffer");
    // The two unnamed sizes are the offsets in the source and in the destination.
    Function<void (Object*, Object* from, Bytes, Object* to, Bytes, Bytes size)> commandEncoderCopyBufferToBuffer =
        find ("wgpuCommandEncoderCopyBufferToBuffer");
    Function<Object*(Object*, const Labelled*)> commandEncoderFinish = find ("wgpuCommandEncoderFinish");
    Function<void (Object*, Object* pipeline)> computePassEncoderSetPipeline =
        find ("wgpuComputePassEncoderSetPipeline");
    // The last two parameters are the count and the array of dynamic offsets, which matter only
    // for layout entries that set hasDynamicOffset.
    Function<void (Object*, std::uint32_t index, Object* group, std::size_t, const void*)>
        computePassEncoderSetBindGroup = find ("wgpuComputePassEncoderSetBindGroup");
    // Counts workgroups, not single invocations; the shader's workgroup size multiplies them.
    Function<void (Object*, std::uint32_t x, std::uint32_t y, std::uint32_t z)> computePassEncoderDispatchWorkgroups =
        find ("wgpuComputePassEncoderDispatchWorkgroups");
    // A pass must be ended before its encoder can be finished.
    Function<void (Object*)> computePassEncoderEnd = find ("wgpuComputePassEncoderEnd");
    Function<void (Object*, std::size_t count, Object* const* commandBuffers)> queueSubmit = find ("wgpuQueueSubmit");
    // The data is copied during the call and arrives before any work that is submitted later. Two
    // writes to the same place ahead of one submission therefore leave just the second for all its
    // passes to see.
    Function<void (Object*, Object* buffer, Bytes offset, const void* data, Bytes size)> queueWriteBuffer =
        find ("wgpuQueueWriteBuffer");

    // Buffers
    Function<Future (Object*, std::uint64_t mode, Bytes offset, Bytes size, DeferredCallback<MapCallback>)>
        bufferMapAsync = find ("wgpuBufferMapAsync");
    // The pointer is valid from a successful mapping until bufferUnmap, and the buffer cannot be
    // used by submitted work in between.
    Function<const void*(Object*, Bytes offset, Bytes size)> bufferGetConstMappedRange =
        find ("wgpuBufferGetConstMappedRange");
    Function<void (Object*)> bufferUnmap = find ("wgpuBufferUnmap");
    // Gives up the memory without waiting for the last reference; the object itself still needs
    // bufferRelease.
    Function<void (Object*)> bufferDestroy = find ("wgpuBufferDestroy");

    // Giving objects back
    Release instanceRelease = find ("wgpuInstanceRelease");
    Release adapterRelease = find ("wgpuAdapterRelease");
    Release deviceRelease = find ("wgpuDeviceRelease");
    Release queueRelease = find ("wgpuQueueRelease");
    Release bufferRelease = find ("wgpuBufferRelease");
    Release shaderModuleRelease = find ("wgpuShaderModuleRelease");
    Release bindGroupLayoutRelease = find ("wgpuBindGroupLayoutRelease");
    Release pipelineLayoutRelease = find ("wgpuPipelineLayoutRelease");
    Release computePipelineRelease = find ("wgpuComputePipelineRelease");
    Release bindGroupRelease = find ("wgpuBindGroupRelease");
    Release commandEncoderRelease = find ("wgpuCommandEncoderRelease");
    Release computePassEncoderRelease = find ("wgpuComputePassEncoderRelease");
    Release commandBufferRelease = find ("wgpuCommandBufferRelease");
};
} // namespace webgpu
