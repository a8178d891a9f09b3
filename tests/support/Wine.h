#pragma once

namespace support
{
/** Whether this program runs under Wine, which behaves unlike Windows in a few places that tests name. */
bool isUnderWine();
} // namespace support
