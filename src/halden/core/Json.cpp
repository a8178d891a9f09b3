/*
 * Wraps the JSON library so that reading a document needs no exception handling: bad text gives an
 * empty optional, and a missing or mistyped value gives the caller's fallback. The get functions
 * look a member up through getMember, then hand it to the matching as function, which checks type
 * and range. Lookups return pointers or references into the document, or to shared static empties,
 * so the document must outlive them and stay unchanged.
 */
#include "halden/core/Json.h"

#include <cmath>
#include <limits>
#include <utility>

namespace Halden::json
{
namespace
{
// Copying, comparing and printing a value all recurse, so a hostile nesting depth would overflow the stack.
constexpr int maximumDepth = 128;

// Counts open brackets in the raw text, before any parsing, and stops as soon as the limit is
// passed. Brackets inside strings don't count. A backslash in a string skips the next character,
// so the escaped quote in "a\"[" doesn't end the string and expose the bracket.
bool nestsTooDeeply (std::string_view text)
{
    int depth = 0;
    bool inString = false;

    for (std::size_t i = 0; i < text.size() && depth <= maximumDepth; ++i)
    {
        const char c = text[i];

        if (c == '"')
            inString = ! inString;
        else if (inString)
            i += c == '\\' ? 1 : 0;
        else if (c == '[' || c == '{')
            ++depth;
        else if (c == ']' || c == '}')
            --depth;
    }

    return depth > maximumDepth;
}

// Compares by value across signedness, so 3000000000 doesn't wrap to a negative int but gives the
// fallback.
template <typename Integer, typename Source>
Integer narrowOr (Source number, Integer fallback)
{
    return std::in_range<Integer> (number) ? static_cast<Integer> (number) : fallback;
}

template <typename Integer>
Integer asInteger (const Json& value, Integer fallback)
{
    // Unsigned has to be tested first: is_number_integer is true for unsigned values as well, and
    // reading those above the signed maximum as int64_t would turn them negative.
    if (value.is_number_unsigned())
        return narrowOr (value.get<std::uint64_t>(), fallback);

    if (value.is_number_integer())
        return narrowOr (value.get<std::int64_t>(), fallback);

    if (! value.is_number_float())
        return fallback;

    // The lowest value is a power of two, negated, and so exact as a double, whereas the largest
    // int64_t is not. Hence the upper bound is "below -lowest": for int, 2147483648.0 gives the
    // fallback and 2147483647.5 is cut to 2147483647. NaN fails both comparisons.
    constexpr auto lowest = static_cast<double> (std::numeric_limits<Integer>::min());
    const auto number = value.get<double>();
    return number >= lowest && number < -lowest ? static_cast<Integer> (number) : fallback;
}

template <typename Real>
Real asReal (const Json& value, Real fallback)
{
    if (! value.is_number())
        return fallback;

    // The check comes before the cast because a double can exceed a float's range: 1e39 gives the
    // float fallback. Infinity and NaN fail it too.
    const auto number = value.get<double>();
    return std::abs (number) <= std::numeric_limits<Real>::max() ? static_cast<Real> (number) : fallback;
}
} // namespace

// An empty optional means that the text was refused. The text "null" is valid and gives an
// optional that holds a null value.
std::optional<Json> parse (std::string_view text)
{
    if (nestsTooDeeply (text))
        return std::nullopt;

    constexpr bool allowExceptions = false;
    auto value = Json::parse (text.begin(), text.end(), nullptr, allowExceptions);

    if (value.is_discarded())
        return std::nullopt;

    return std::optional<Json> (std::in_place, std::move (value));
}

std::string dump (const Json& value, int indent)
{
    // Invalid UTF-8 in a string is written as the replacement character, where the library's
    // default would throw.
    constexpr bool escapeNonAscii = false;
    return value.dump (indent, ' ', escapeNonAscii, Json::error_handler_t::replace);
}

// The library has separate types for signed, unsigned and floating numbers, so without the second
// test 1 and 1.0 would differ in kind.
bool isSameKind (const Json& a, const Json& b)
{
    return a.type() == b.type() || (a.is_number() && b.is_number());
}

// Infinity and NaN are refused because JSON can't express them and they would be written as null.
// A null default sets no type, so it accepts any other value.
bool canStandFor (const Json& value, const Json& defaultValue)
{
    if (value.is_number_float() && ! std::isfinite (value.get<double>()))
        return false;

    return defaultValue.is_null() || isSameKind (value, defaultValue);
}

std::string asString (const Json& value, std::string_view fallback)
{
    return value.is_string() ? value.get<std::string>() : std::string (fallback);
}

bool asBool (const Json& value, bool fallback)
{
    return value.is_boolean() ? value.get<bool>() : fallback;
}

int asInt (const Json& value, int fallback)
{
    return asInteger (value, fallback);
}

std::int64_t asInt64 (const Json& value, std::int64_t fallback)
{
    return asInteger (value, fallback);
}

float asFloat (const Json& value, float fallback)
{
    return asReal (value, fallback);
}

double asDouble (const Json& value, double fallback)
{
    return asReal (value, fallback);
}

// Gives nullptr for an absent key, and also when the value isn't an object, since the library's
// find then returns end().
const Json* find (const Json& object, std::string_view key)
{
    const auto member = object.find (key);
    return member != object.end() ? &*member : nullptr;
}

// An absent key and a member that is null look the same here; use find to tell them apart.
const Json& getMember (const Json& object, std::string_view key)
{
    static const Json null;
    const auto* member = find (object, key);
    return member != nullptr ? *member : null;
}

const Json& getObject (const Json& object, std::string_view key)
{
    static const Json empty = Json::object();
    const auto& member = getMember (object, key);
    return member.is_object() ? member : empty;
}

const Json& getArray (const Json& object, std::string_view key)
{
    static const Json empty = Json::array();
    const auto& member = getMember (object, key);
    return member.is_array() ? member : empty;
}

std::string getString (const Json& object, std::string_view key, std::string_view fallback)
{
    return asString (getMember (object, key), fallback);
}

bool getBool (const Json& object, std::string_view key, bool fallback)
{
    return asBool (getMember (object, key), fallback);
}

int getInt (const Json& object, std::string_view key, int fallback)
{
    return asInt (getMember (object, key), fallback);
}

std::int64_t getInt64 (const Json& object, std::string_view key, std::int64_t fallback)
{
    return asInt64 (getMember (object, key), fallback);
}

float getFloat (const Json& object, std::string_view key, float fallback)
{
    return asFloat (getMember (object, key), fallback);
}

double getDouble (const Json& object, std::string_view key, double fallback)
{
    return asDouble (getMember (object, key), fallback);
}

// Elements that aren't strings are skipped, so ["a", 1, "b"] gives two texts and positions may not
// match the array's.
std::vector<std::string> getStrings (const Json& object, std::string_view key)
{
    std::vector<std::string> texts;

    for (const auto& element : getArray (object, key))
        if (element.is_string())
            texts.push_back (element.get<std::string>());

    return texts;
}

} // namespace Halden::json
