#pragma once

#include <cstdint>

/** Far above a program with the largest neural model, or a bank of such programs. Longer files are not read. */
inline constexpr std::uintmax_t maximumProgramFileBytes = 256 << 20;
inline constexpr std::uintmax_t maximumBankFileBytes = 1 << 30;
