/*
 * Creates device objects, submits recorded commands and reads results back to the host. Commands
 * are recorded into an encoder from create_encoder and queued by submit; read then maps a staging
 * buffer and polls the library until the callback reports. Failures gather in the context's error,
 * which throw_if_failed turns into an exception.
 */
#include "ml_lib/tensor/gpu/GpuContext.h"

#include <cstdio>
#include <thread>
#include <utility>

using namespace webgpu;

namespace
{
constexpr std::chrono::microseconds pollInterval { 100 };

void onMapped (std::uint32_t status, Text message, void* user, void*)
{
    auto* ctx = static_cast<tl_gpu_context*> (user);
    // Set on failure too, or the loop in read would never end.
    ctx->buffer_map_done = true;

    if (status == success)
        return;

    std::printf ("[compute] buffer_map status=%#.8x\n", status);

    if (ctx->error.empty())
        ctx->error = "its results cannot be read. " + std::string (message.view());
}
} // namespace

Owned tl_gpu_context::create_buffer (std::string_view label, std::uint64_t usage, std::uint64_t size) const
{
    const BufferDescriptor descriptor { .label = label, .usage = usage, .size = size };
    ++buffers_created;
    return own (api->deviceCreateBuffer (device.get(), &descriptor), api->bufferRelease);
}

Owned tl_gpu_context::create_encoder (std::string_view label) const
{
    const Labelled descriptor { .label = label };
    auto command_encoder =
        own (api->deviceCreateCommandEncoder (device.get(), &descriptor), api->commandEncoderRelease);
    TL_ASSERT (command_encoder);
    return command_encoder;
}

void tl_gpu_context::submit (const Owned& encoder, std::string_view label)
{
    const Labelled descriptor { .label = label };
    const auto command_buffer = own (api->commandEncoderFinish (encoder.get(), &descriptor), api->commandBufferRelease);
    TL_ASSERT (command_buffer);

    Object* const commands[] { command_buffer.get() };
    api->queueSubmit (queue.get(), std::size (commands), commands);
    throw_if_failed();
}

void tl_gpu_context::read (const Owned& staging, void* destination, std::uint64_t size, bool keep)
{
    // The flag is still true after an earlier read, and would end the loop below before this
    // mapping is done.
    buffer_map_done = false;
    api->bufferMapAsync (staging.get(), mapForReading, 0, size, { .function = onMapped, .user = { this } });
    // Events are processed once before the first sleep, so a mapping that is ready by then costs
    // no delay.
    api->instanceProcessEvents (instance.get());

    while (! buffer_map_done)
    {
        std::this_thread::sleep_for (pollInterval);
        api->instanceProcessEvents (instance.get());
    }

    // Must come before the mapped range is taken, because a failed mapping also ends the loop.
    throw_if_failed();
    const auto* mapped = api->bufferGetConstMappedRange (staging.get(), 0, size);

    if (mapped == nullptr)
        throw tl_gpu_error ("The GPU failed: its results cannot be read");

    std::memcpy (destination, mapped, size);
    api->bufferUnmap (staging.get());

    // A kept buffer has only been unmapped, so later commands can write to it again.
    if (! keep)
        api->bufferDestroy (staging.get());
}

// Commands run in order, so a buffer that the last of them clears can only be mapped when all are done.
void tl_gpu_context::wait_until_idle()
{
    std::uint64_t marker = 0;
    const auto encoder = create_encoder ("tl_command_encoder_wait");
    api->commandEncoderClearBuffer (encoder.get(), wait_marker.get(), 0, sizeof (marker));
    submit (encoder, "command_buffer_wait");
    read (wait_marker, &marker, sizeof (marker), true);
}

void tl_gpu_context::throw_if_failed()
{
    // Taking the text out leaves the error empty, so one failure is thrown once and does not fail
    // the next computation.
    if (! error.empty())
        throw tl_gpu_error ("The GPU failed: " + std::exchange (error, {}));
}
