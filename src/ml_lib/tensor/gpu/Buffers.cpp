/*
 * Registers blocks of host memory with the GPU and moves tensor data between the two. Each entry
 * in ctx->buffers pairs a host address range with a device buffer, and a tensor is found by its
 * host address alone, so a block has to stay where it was when registered. Blocks above the
 * device's limit are entered as overlapping views. Uploads are queued writes, while downloads go
 * through a staging buffer and wait for the result.
 */
#include "ml_lib/tensor/gpu/Buffers.h"

#include "ml_lib/tensor/gpu/Log.h"

#include <algorithm>

using namespace webgpu;

namespace
{
constexpr std::uint64_t granule = 256; // Bindings start at multiples of this.
constexpr std::uint64_t wordSize = 4;  // The device copies whole words only.
constexpr double megabyte = 1 << 20;
constexpr auto registration = "tl_gpu_add_buffer";

std::uint64_t roundUp (std::uint64_t size, std::uint64_t unit)
{
    // Sizes 1 and 256 both give 256, 257 gives 512, and 0 stays 0.
    return (size + unit - 1) / unit * unit;
}

/** An address before the entry gives a distance larger than any size. */
std::uint64_t distanceInto (const tl_gpu_buffer& entry, const void* address)
{
    return reinterpret_cast<std::uintptr_t> (address) - reinterpret_cast<std::uintptr_t> (entry.data);
}

bool hasFreeEntry (const tl_gpu_context* ctx)
{
    if (ctx->buffers.size() < TL_GPU_MAX_BUFFERS)
        return true;

    tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: too many buffers\n", registration);
    return false;
}

void write (const tl_gpu_context* ctx, Object* buffer, const std::byte* data, std::uint64_t size)
{
    // With 10 bytes, 8 go out directly and the last 2 in a word filled up with zeros, so nothing
    // is read past the end of the host block. The device buffer has room for the padding, as
    // addEntry rounds its size up.
    const auto wholeWords = size / wordSize * wordSize;
    ctx->api->queueWriteBuffer (ctx->queue.get(), buffer, 0, data, wholeWords);

    if (wholeWords < size)
    {
        std::byte lastWord[wordSize] {};
        std::copy (data + wholeWords, data + size, lastWord);
        ctx->api->queueWriteBuffer (ctx->queue.get(), buffer, wholeWords, lastWord, wordSize);
    }
}

// The entry is added only once the upload has succeeded. It keeps the unrounded size, so that
// lookups match the host block and not the padding.
bool addEntry (tl_gpu_context* ctx, const char* name, std::byte* data, std::uint64_t size)
{
    const auto aligned = roundUp (size, granule);
    auto buffer =
        ctx->create_buffer ("storage_buffer", Usage::storage | Usage::copyDestination | Usage::copySource, aligned);

    try
    {
        if (buffer == nullptr)
            throw tl_gpu_error ("no buffer");

        // Waiting shows whether the memory was really there, and frees the library's copy of the bytes.
        write (ctx, buffer.get(), data, size);
        ctx->wait_until_idle();
    }
    catch (const tl_gpu_error&)
    {
        tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: failed to allocate '%-16s' buffer, size = %8.2f MB\n", registration,
                    name, aligned / megabyte);
        return false;
    }

    ctx->buffers.push_back ({ name, data, size, std::move (buffer) });
    return true;
}

bool addViews (tl_gpu_context* ctx, const char* name, std::byte* data, std::uint64_t size, std::uint64_t largestTensor)
{
    // Rounding the limit down to the granule makes step a multiple of it as well, so each view
    // starts at a multiple of 256 within the block.
    const auto largestView = ctx->limits.maxBufferSize / granule * granule;
    const auto overlap = roundUp (largestTensor, granule) + granule;

    // Without this check step would be zero, or wrap around to a huge unsigned value.
    if (overlap >= largestView)
    {
        tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: a tensor of '%s' is too large for the device\n", registration,
                    name);
        return false;
    }

    // Any tensor up to largestTensor fits wholly into some view. With a limit of 4096 and a
    // largest tensor of 1000, overlap is 1280 and step 2816, so a block of 6000 bytes gets views
    // at 0, 2816 and 5632. A tensor at 3500 crosses the end of the first view at 4096 but lies
    // inside the second.
    const auto step = largestView - overlap;

    for (std::uint64_t offs = 0; offs < size; offs += step)
    {
        const auto view = std::min (largestView, size - offs);

        // Each view takes an entry of its own. If a later one fails, those already added stay
        // registered.
        if (! hasFreeEntry (ctx) || ! addEntry (ctx, name, data + offs, view))
            return false;

        tl_gpu_log (TL_LOG_LEVEL_INFO, "%s: allocated '%-16s' buffer, size = %8.2f MB, offs = %12lld\n", registration,
                    name, roundUp (view, granule) / megabyte, static_cast<long long> (offs));

        if (offs + step < size)
            tl_gpu_log (TL_LOG_LEVEL_INFO, "\n");
    }

    return true;
}

void download (tl_gpu_context* ctx, const BindGroupEntry& source, void* destination, const std::string& purpose)
{
    // The device copies 12 bytes for a source of 10. The detour through words lets the final
    // memcpy write only the 10, leaving host memory behind the destination untouched.
    const auto copied = roundUp (source.size, wordSize);
    // WebGPU lets a buffer mapped for reading serve otherwise only as a copy destination, so a
    // storage buffer cannot be mapped itself.
    const auto staging = ctx->create_buffer ("ph", Usage::mapRead | Usage::copyDestination, copied);
    const auto encoder = ctx->create_encoder ("tl_command_encoder_" + purpose);
    ctx->api->commandEncoderCopyBufferToBuffer (encoder.get(), source.buffer, source.offset, staging.get(), 0, copied);
    ctx->submit (encoder, "command_buffer_" + purpose);

    std::vector<std::byte> words (copied);
    ctx->read (staging, words.data(), copied);
    std::memcpy (destination, words.data(), source.size);
}
} // namespace

bool tl_gpu_add_buffer (tl_gpu_context* ctx, const char* name, void* data, std::size_t size, std::size_t max_size)
{
    if (! hasFreeEntry (ctx))
        return false;

    // A null block counts as success and registers nothing, though a full table is reported before
    // this is reached.
    if (data == nullptr)
        return true;

    for (const auto& entry : ctx->buffers)
    {
        // A block may start exactly where another ends. The views of a split block do overlap, but
        // addViews enters them without passing through this check.
        if (distanceInto (entry, data) < entry.size)
        {
            tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: buffer '%s' overlaps with '%s'\n", registration, name,
                        entry.name);
            return false;
        }
    }

    const auto aligned = roundUp (size, granule);

    // The rounded size is compared, since that is the size the device buffer would be created
    // with.
    if (aligned > ctx->limits.maxBufferSize)
        return addViews (ctx, name, static_cast<std::byte*> (data), size, max_size);

    if (! addEntry (ctx, name, static_cast<std::byte*> (data), size))
        return false;

    tl_gpu_log (TL_LOG_LEVEL_INFO, "%s: allocated '%-16s' buffer, size = %8.2f MB\n", registration, name,
                aligned / megabyte);
    return true;
}

Object* tl_gpu_get_buffer (const tl_gpu_context* ctx, const tl_tensor* t, std::uint64_t* offset)
{
    // Where entries overlap, a part of a tensor must be found in the same copy as the whole.
    const auto* whole = tl_is_view (t) ? t->view_src : t;

    for (const auto& entry : ctx->buffers)
    {
        const auto start = distanceInto (entry, whole->data);

        // The first test keeps entry.size - start from wrapping around. The first entry that holds
        // the whole tensor wins, so repeated lookups agree on one copy even where views overlap.
        if (start <= entry.size && tl_nbytes (whole) <= entry.size - start)
        {
            *offset = distanceInto (entry, t->data);
            return entry.gpu_buffer.get();
        }
    }

    tl_gpu_log (TL_LOG_LEVEL_ERROR, "%s: error: buffer is null\n", __func__);
    return nullptr;
}

// The binding covers the tensor's own bytes, without rounding; callers that copy whole words round
// it themselves, as download does.
BindGroupEntry tl_gpu_locate (const tl_gpu_context* ctx, const tl_tensor* t)
{
    BindGroupEntry place { .size = tl_nbytes (t) };
    place.buffer = tl_gpu_get_buffer (ctx, t, &place.offset);

    if (place.buffer == nullptr)
        throw tl_gpu_error ("The tensor '" + std::string (t->name) + "' is not on the GPU");

    return place;
}

void tl_gpu_set_tensor (tl_gpu_context* ctx, const tl_tensor* t)
{
    const auto place = tl_gpu_locate (ctx, t);
    TL_ASSERT_AS (tl_is_contiguous (t), "tl_is_contiguous(t)");
    // The write is only queued here, in order with other work on the queue.
    ctx->api->queueWriteBuffer (ctx->queue.get(), place.buffer, place.offset, t->data, place.size);
    ctx->throw_if_failed();
}

void tl_command_encoder_get_tensor (tl_gpu_context* ctx, tl_tensor* t)
{
    TL_ASSERT_AS (tl_is_contiguous (t), "tl_is_contiguous(t)");
    download (ctx, tl_gpu_locate (ctx, t), t->data, "get_tensor");
}

void tl_command_encoder_read_back_buffer (tl_gpu_context* ctx, const char* name)
{
    const auto hasName = [name] (const tl_gpu_buffer& entry) { return std::string_view (entry.name) == name; };
    // The views of a split block share its name, so a second match means that no single entry
    // covers the block.
    const auto entry = std::ranges::find_if (ctx->buffers, hasName);
    TL_ASSERT_AS (entry != ctx->buffers.end(), "buffer");

    // Whether a block is split depends on the device, so this is no fault of the caller's.
    if (std::ranges::count_if (ctx->buffers, hasName) > 1)
        throw tl_gpu_error ("The block '" + std::string (name) + "' is too large to be read back from the GPU");

    // Overwrites the entire host block with the device's copy, including tensors changed on the
    // host since the upload.
    download (ctx, { .buffer = entry->gpu_buffer.get(), .size = entry->size }, entry->data, "read_back_buffer");
}
