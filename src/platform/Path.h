#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform
{
using Path = std::filesystem::path;

/** Our strings are UTF-8 on every system, which a path's own conversions do not assume on Windows. */
inline Path toPath (std::string_view utf8)
{
    return std::u8string (utf8.begin(), utf8.end());
}

inline std::string toUtf8 (const Path& path)
{
    const auto text = path.u8string();
    return { text.begin(), text.end() };
}
} // namespace platform
