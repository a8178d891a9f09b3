#pragma once

#include <string>

namespace support
{
/** Sets or, with no value, removes a variable that child processes inherit. The value is UTF-8, on Windows too. */
void setVariable (const char* name, const std::string& value);
} // namespace support
