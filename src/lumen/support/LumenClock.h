#pragma once

#include <cstdint>
#include <optional>

/** The time as the exchange code sees it. Reading it never blocks. */
namespace LumenClock
{
/** Milliseconds since 1970. */
std::int64_t getWallTimeMs() noexcept;

/** Milliseconds that never run backwards, for measuring intervals. */
std::int64_t getSteadyTimeMs() noexcept;

/** Holds both clocks of the whole process at a time; nothing gives the system's clocks back. */
void setFixedTime (std::optional<std::int64_t> timeMs) noexcept;
} // namespace LumenClock
