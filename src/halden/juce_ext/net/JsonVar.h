#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

namespace Halden::juce_ext
{
/** Parses JSON from a stranger; nothing when it is malformed or absurdly nested. Object members keep their order.
    Use this in place of juce::JSON::parse, which turns escaped surrogate pairs into invalid UTF-8.
*/
std::optional<juce::var> parseJsonAsVar (std::string_view text);

/** The same value in the other library's type. Whatever JSON cannot hold becomes null. */
nlohmann::json toJson (const juce::var& value);
} // namespace Halden::juce_ext
