#pragma once

#include "halden/core/Json.h"
#include "halden/core/Result.h"

#include <simdjson.h>

#include <functional>
#include <optional>
#include <string_view>

namespace Halden
{

/** The JSON value that equals an element of the fast parser. A repeated key keeps its later value. */
Json elementToJson (const simdjson::dom::element& element);

/** Parses a text with the fast parser and hands its root to the reader. The parser's errors become failures. */
Result readFastJson (std::string_view text, const std::function<Result (const simdjson::dom::element&)>& reader);

/** What a look-up found, if it is there and of the kind asked for. */
template <typename Kind>
std::optional<Kind> elementAs (const simdjson::simdjson_result<simdjson::dom::element>& found)
{
    Kind value {};
    return found.get (value) == simdjson::SUCCESS ? std::optional<Kind> (value) : std::nullopt;
}

} // namespace Halden
