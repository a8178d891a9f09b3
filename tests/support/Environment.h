#pragma once

#include <string>

namespace support
{
/** Sets or, with no value, removes a variable that child processes inherit. The value is UTF-8, on Windows too. */
void setVariable (const char* name, const std::string& value);

/** A variable's value in UTF-8, on Windows too; empty when it is not set. */
std::string getVariable (const char* name);
} // namespace support
