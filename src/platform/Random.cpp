/*
 * Fills buffers with random bytes from the operating system, and falls back to std::random_device
 * when the system call fails. getRandomNumber takes its 64 bits by the same path.
 */
#include "platform/Random.h"

#include <array>
#include <bit>
#include <random>

#ifdef _WIN32
#include "platform/WindowsHeaders.h"
#else
#include <sys/random.h>
#endif

namespace platform
{
namespace
{
bool askSystem (std::span<std::uint8_t> bytes)
{
#ifdef _WIN32
    return BCryptGenRandom (nullptr, bytes.data(), (ULONG) bytes.size(), BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
    // A call may deliver fewer bytes than asked for. That counts as failure too, and the fallback
    // then writes the whole span again.
    return getrandom (bytes.data(), bytes.size(), 0) == (ssize_t) bytes.size();
#endif
}
} // namespace

void fillWithRandomBytes (std::span<std::uint8_t> bytes)
{
    if (askSystem (bytes))
        return;

    // A host's sandbox may forbid the call.
    std::random_device device;

    for (auto& byte : bytes)
        byte = (std::uint8_t) device();
}

std::uint64_t getRandomNumber()
{
    std::array<std::uint8_t, sizeof (std::uint64_t)> bytes;
    fillWithRandomBytes (bytes);
    return std::bit_cast<std::uint64_t> (bytes);
}
} // namespace platform
