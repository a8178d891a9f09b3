/*
 * Gives wall and steady time in milliseconds through one reader, and a time set with setFixedTime
 * replaces both alike.
 */
#include "lumen/support/LumenClock.h"

#include <atomic>
#include <chrono>
#include <limits>

namespace
{
// The smallest value marks that no time is fixed, so it cannot itself be set as a time; 0 can.
constexpr auto notFixed = std::numeric_limits<std::int64_t>::min();
std::atomic<std::int64_t> fixedTimeMs { notFixed };

template <typename Clock>
std::int64_t readMs() noexcept
{
    if (const auto fixed = fixedTimeMs.load(); fixed != notFixed)
        return fixed;

    return std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now().time_since_epoch()).count();
}
} // namespace

std::int64_t LumenClock::getWallTimeMs() noexcept
{
    return readMs<std::chrono::system_clock>();
}

std::int64_t LumenClock::getSteadyTimeMs() noexcept
{
    return readMs<std::chrono::steady_clock>();
}

void LumenClock::setFixedTime (std::optional<std::int64_t> timeMs) noexcept
{
    fixedTimeMs = timeMs.value_or (notFixed);
}
