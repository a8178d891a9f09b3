#pragma once

#include <cstdint>
#include <span>

namespace platform
{
/** Bytes from the system's generator, good for keys and initialisation vectors. */
void fillWithRandomBytes (std::span<std::uint8_t> bytes);

std::uint64_t getRandomNumber();
} // namespace platform
