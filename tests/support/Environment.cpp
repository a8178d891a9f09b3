#include "support/Environment.h"

#include "platform/Path.h"

#include <cstdlib>

namespace support
{
void setVariable (const char* name, const std::string& value)
{
#ifdef _WIN32
    // A path's conversion from UTF-8 gives the wide text that Windows keeps the variables in.
    _wputenv_s (platform::toPath (name).c_str(), platform::toPath (value).c_str());
#else
    value.empty() ? unsetenv (name) : setenv (name, value.c_str(), 1);
#endif
}

std::string getVariable (const char* name)
{
#ifdef _WIN32
    const auto* value = _wgetenv (platform::toPath (name).c_str());
    return value == nullptr ? std::string() : platform::toUtf8 (value);
#else
    const auto* value = std::getenv (name);
    return value == nullptr ? std::string() : std::string (value);
#endif
}
} // namespace support
