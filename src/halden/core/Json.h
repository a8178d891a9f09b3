#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Halden
{
using Json = nlohmann::json;
}

/** Reads JSON that came from outside. Nothing here throws: a value that is missing, of another kind, not finite or
    too large for the asked type gives the fallback. All numbers are one kind; integers truncate.
*/
namespace Halden::json
{

/** Gives nothing for a text that is not JSON, or that nests too deeply to be copied safely. */
std::optional<Json> parse (std::string_view text);

/** Compact unless an indent is given. Bytes that are not UTF-8 are replaced. */
std::string dump (const Json& value, int indent = -1);

bool isSameKind (const Json& a, const Json& b);

/** Whether a stored value may replace a default: it is finite, and of the default's kind unless that is null. */
bool canStandFor (const Json& value, const Json& defaultValue);

std::string asString (const Json& value, std::string_view fallback = {});
bool asBool (const Json& value, bool fallback = false);
int asInt (const Json& value, int fallback = 0);
std::int64_t asInt64 (const Json& value, std::int64_t fallback = 0);
float asFloat (const Json& value, float fallback = 0.0f);
double asDouble (const Json& value, double fallback = 0.0);

/** Null unless `object` is an object with that member. */
const Json* find (const Json& object, std::string_view key);

/** The member, or a null value. */
const Json& getMember (const Json& object, std::string_view key);

/** The member, or an empty object. */
const Json& getObject (const Json& object, std::string_view key);

/** The member, or an empty array. */
const Json& getArray (const Json& object, std::string_view key);

std::string getString (const Json& object, std::string_view key, std::string_view fallback = {});
bool getBool (const Json& object, std::string_view key, bool fallback = false);
int getInt (const Json& object, std::string_view key, int fallback = 0);
std::int64_t getInt64 (const Json& object, std::string_view key, std::int64_t fallback = 0);
float getFloat (const Json& object, std::string_view key, float fallback = 0.0f);
double getDouble (const Json& object, std::string_view key, double fallback = 0.0);

/** The texts of an array member; its other elements are left out. */
std::vector<std::string> getStrings (const Json& object, std::string_view key);

} // namespace Halden::json
