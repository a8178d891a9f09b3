#pragma once

#include <string>
#include <string_view>

/** Base64 with padding, as in RFC 4648. */
namespace Base64
{
std::string encode (std::string_view bytes);

/** Throws std::runtime_error when the length is not a multiple of 4. Nothing else is checked: stored texts with stray
    characters decode to other bytes. */
std::string decode (std::string_view text);
} // namespace Base64
