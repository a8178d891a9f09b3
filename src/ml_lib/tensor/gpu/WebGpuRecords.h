/*
 * Mirrors the structs, constants and callback types that cross the boundary to the WebGPU library,
 * with defaults that suit compute work. The library reads these records by position, so the order
 * and size of the fields are the contract and their names are free. Texts and arrays are borrowed
 * pointers that the record does not own. Callback records carry two user pointers, which come back
 * as the last two arguments of the call. The assertions at the end compare sizes and offsets with
 * the expected layout.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The records of the WebGPU C interface that we use, laid out as the library that scripts/common.sh pins has them on
// 64-bit systems. Fields that we leave at zero are lumped together as "unused".
namespace webgpu
{
/** An instance, a device, a buffer or any other object of the library. */
struct Object;

// A pointer and a length that own nothing: the characters must outlive the record, and need not
// end in a zero.
struct Text
{
    Text() = default;
    Text (std::string_view text) : data (text.data()), size (text.size()) {}

    std::string_view view() const
    {
        // The largest size marks a zero-terminated text, whose length is then measured. A null
        // pointer gives an empty view, whatever the size says.
        constexpr auto terminated = SIZE_MAX;
        return data == nullptr ? "" : size == terminated ? data : std::string_view (data, size);
    }

    const char* data = nullptr;
    std::size_t size = 0;
};

constexpr std::uint32_t success = 1;
constexpr std::uint64_t mapForReading = 1;

namespace Usage
{
// Flags to be combined with |, as in storage | copySource | copyDestination, which is 128 + 4 + 8
// = 140. WebGPU lets mapRead go together with copyDestination only, so results in a storage buffer
// have to be copied to a second buffer before they can be read.
constexpr std::uint64_t mapRead = 1, copySource = 4, copyDestination = 8, uniform = 64, storage = 128;
}

// clang-format off
enum class PowerPreference : std::uint32_t { highPerformance = 2 };
// Just the values in use have names. The library may store others in an AdapterInfo, which the
// fixed underlying type makes legal to hold and compare.
enum class BackendType : std::uint32_t { vulkan = 6 };
enum class AdapterType : std::uint32_t { software = 3 };
enum class CallbackMode : std::uint32_t { whileProcessingEvents = 2 };
enum class BindingType : std::uint32_t { uniform = 2, storage = 3 };
enum class ChainType : std::uint32_t { wgslSource = 2 };
enum class ShaderStage : std::uint64_t { compute = 4 };
enum class LogType : std::uint32_t { verbose = 1, info, warning, error };
// clang-format on

using RequestCallback = void (std::uint32_t status, Object* result, Text message, void* user, void*);
using MapCallback = void (std::uint32_t status, Text message, void* user, void*);
using DeviceCallback = void (Object* const* device, std::uint32_t kind, Text message, void* user, void*);
using LogCallback = void (LogType type, Text message, void* user, void*);

/** A callback that runs inside wgpuInstanceProcessEvents. */
template <typename Function>
struct DeferredCallback
{
    const void* next = nullptr;
    CallbackMode mode = CallbackMode::whileProcessingEvents;
    Function* function = nullptr;
    // Whatever these point to must still exist when the callback finally runs.
    void* user[2] {};
};

/** One that runs inside the call that causes it. */
template <typename Function>
struct ImmediateCallback
{
    const void* next = nullptr;
    Function* function = nullptr;
    void* user[2] {};
};

struct AdapterOptions
{
    const void* next = nullptr;
    std::uint32_t featureLevel = 0;
    PowerPreference powerPreference = PowerPreference::highPerformance;
    std::uint32_t forceFallbackAdapter = 0;
    BackendType backendType = BackendType::vulkan; ///< any other choice may give an adapter that computes nothing
    Object* compatibleSurface = nullptr;
};

struct AdapterInfo
{
    void* next = nullptr;
    Text vendor, architecture, device, description;
    BackendType backendType {};
    AdapterType adapterType {};
    std::uint32_t unused[4] {};
};

struct DeviceDescriptor
{
    const void* next = nullptr;
    Text label;
    // Zeros here ask for no optional features and no raised limits.
    std::uint64_t unused[6] {};
    DeferredCallback<DeviceCallback> onLost;
    // Runs inside the very call that causes the error, so it can be entered in the middle of other
    // work on the device.
    ImmediateCallback<DeviceCallback> onError;
};

struct Limits
{
    void* next = nullptr;
    // Only the total size counts: 8 bytes for next and 11 * 8 = 88 here put maxBufferSize at byte
    // 96.
    std::uint64_t unusedBefore[11] {};
    std::uint64_t maxBufferSize = 0;
    std::uint64_t unusedAfter[16] {};
};

/** Describes an encoder or a command buffer. */
struct Labelled
{
    const void* next = nullptr;
    Text label;
};

struct ComputePassDescriptor
{
    const void* next = nullptr;
    Text label;
    const void* timestampWrites = nullptr;
};

struct BufferDescriptor
{
    const void* next = nullptr;
    Text label;
    std::uint64_t usage = 0, size = 0;
    std::uint32_t mappedAtCreation = 0;
};

// Begins with the header of every chained record, next and type; the library tells by the type
// that a WGSL text follows.
struct WgslSource
{
    const void* next = nullptr;
    ChainType type = ChainType::wgslSource;
    Text code;
};

struct ShaderModuleDescriptor
{
    // Stands where the other descriptors have next: the source is chained to the descriptor, not a
    // field of it.
    const WgslSource* source = nullptr;
    Text label;
};

struct BindGroupLayoutEntry
{
    const void* next = nullptr;
    std::uint32_t binding = 0;
    ShaderStage visibility = ShaderStage::compute;
    // With padding, visibility ends at byte 24, and these 16 bytes bring type to byte 40, as
    // asserted below.
    std::uint64_t unusedBefore[2] {};
    BindingType type = BindingType::storage;
    std::uint32_t hasDynamicOffset = 0;
    std::uint64_t minBindingSize = 0;
    std::uint64_t unusedAfter[8] {};
};

struct BindGroupLayoutDescriptor
{
    const void* next = nullptr;
    Text label;
    std::size_t entryCount = 0;
    const BindGroupLayoutEntry* entries = nullptr;
};

struct PipelineLayoutDescriptor
{
    const void* next = nullptr;
    Text label;
    std::size_t layoutCount = 0;
    Object* const* layouts = nullptr;
    std::uint64_t unused = 0;
};

struct ComputePipelineDescriptor
{
    const void* next = nullptr;
    Text label;
    Object* layout = nullptr;
    // From here to the end lies the record of the compute stage, written out in place.
    const void* nextOfStage = nullptr;
    Object* shaderModule = nullptr;
    Text entryPoint;
    std::uint64_t unused[2] {};
};

struct BindGroupEntry
{
    const void* next = nullptr;
    std::uint32_t binding = 0;
    Object* buffer = nullptr;
    std::uint64_t offset = 0, size = 0;
    // The places for a sampler and a texture, left null because only buffers are bound.
    std::uint64_t unused[2] {};
};

struct BindGroupDescriptor
{
    const void* next = nullptr;
    Text label;
    Object* layout = nullptr;
    std::size_t entryCount = 0;
    const BindGroupEntry* entries = nullptr;
};

// These stop the build if a field is added, dropped or resized. Two swapped fields of equal size
// would slip through, so the order needs care by hand.
static_assert (sizeof (AdapterOptions) == 32 && sizeof (AdapterInfo) == 96 && sizeof (DeviceDescriptor) == 144);
static_assert (sizeof (BufferDescriptor) == 48 && sizeof (BindGroupLayoutEntry) == 120);
static_assert (sizeof (ComputePipelineDescriptor) == 80 && sizeof (BindGroupEntry) == 56);
static_assert (offsetof (Limits, maxBufferSize) == 96 && offsetof (BindGroupLayoutEntry, type) == 40);
} // namespace webgpu
