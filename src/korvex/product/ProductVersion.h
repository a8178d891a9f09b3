#pragma once

namespace ProductVersion
{
inline constexpr auto application = "3.1.2";

/** Stamped into every stored program, and compared when one is migrated. */
inline constexpr auto programFormat = "3.3.0";
} // namespace ProductVersion
