#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>

// Strict reading of model files and training requests: a value of the wrong type raises the JSON library's type error.
namespace JsonFields
{
/** A missing key reads as null, which no conversion accepts. */
inline const nlohmann::json& member (const nlohmann::json& object, const char* key)
{
    static const nlohmann::json missing;
    const auto found = object.find (key);
    return found != object.end() ? *found : missing;
}

template <typename Value>
Value valueOr (const nlohmann::json& object, const char* key, Value fallback)
{
    return object.contains (key) ? object[key].get<Value>() : fallback;
}

/** A number from 0 to the largest 32-bit integer, without its fraction. */
inline std::uint64_t countOr (const nlohmann::json& object, const char* key, std::uint64_t fallback)
{
    const auto number = valueOr (object, key, static_cast<double> (fallback));

    if (! (number >= 0 && number <= std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error (std::string ("\"") + key + "\" is out of range");

    return static_cast<std::uint64_t> (number);
}
} // namespace JsonFields
