/*
 * Gives the target system as a compile-time constant; whatever is neither Windows nor Apple counts
 * as gnuLinux.
 */
#pragma once

namespace platform
{
enum class System
{
    windows,
    macOS,
    gnuLinux
};

#if defined(_WIN32)
inline constexpr System thisSystem = System::windows;
#elif defined(__APPLE__)
inline constexpr System thisSystem = System::macOS;
#else
inline constexpr System thisSystem = System::gnuLinux;
#endif
} // namespace platform
