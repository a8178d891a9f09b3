/*
 * Converts between JSON text, juce::var and nlohmann::json. parseJsonAsVar first parses under a
 * depth limit and then lets toVar walk the result recursively; toJson recurses the other way over
 * a var, without a limit of its own.
 */
#include "halden/juce_ext/net/JsonVar.h"

#include <nlohmann/json.hpp>

namespace Halden::juce_ext
{
namespace
{
using OrderedJson = nlohmann::ordered_json;

// Copying, printing and converting a value all recurse.
constexpr int maximumDepth = 64;

juce::var toVar (const OrderedJson& value)
{
    if (value.is_boolean())
        return value.get<bool>();

    // Integers come before is_number, which is true for them as well and would turn them into
    // doubles.
    if (value.is_number_integer())
        return static_cast<juce::int64> (value.get<std::int64_t>());

    if (value.is_number())
        return value.get<double>();

    if (value.is_string())
        return juce::String::fromUTF8 (value.get_ref<const std::string&>().c_str());

    if (value.is_array())
    {
        juce::Array<juce::var> elements;

        for (const auto& element : value)
            elements.add (toVar (element));

        return elements;
    }

    if (value.is_object())
    {
        juce::DynamicObject::Ptr object (new juce::DynamicObject);

        // A juce::Identifier must not be empty, so a member with an empty name is left out.
        for (const auto& [key, member] : value.items())
            if (const auto name = juce::String::fromUTF8 (key.c_str()); name.isNotEmpty())
                object->setProperty (name, toVar (member));

        return object.get();
    }

    // JSON null becomes a void var, which toJson turns back into null.
    return {};
}
} // namespace

std::optional<juce::var> parseJsonAsVar (std::string_view text)
{
    bool tooDeep = false;

    // Returning false merely discards the value at hand while parsing goes on, so tooDeep
    // remembers the excess and the whole text is rejected afterwards.
    const auto limitDepth = [&tooDeep] (int depth, OrderedJson::parse_event_t, OrderedJson&)
    {
        tooDeep = tooDeep || depth > maximumDepth;
        return ! tooDeep;
    };

    // The false turns exceptions off; malformed text then yields a discarded value.
    const auto value = OrderedJson::parse (text, limitDepth, false);

    if (tooDeep || value.is_discarded())
        return std::nullopt;

    return toVar (value);
}

nlohmann::json toJson (const juce::var& value)
{
    if (value.isBool())
        return static_cast<bool> (value);

    if (value.isInt() || value.isInt64())
        return static_cast<std::int64_t> (static_cast<juce::int64> (value));

    if (value.isDouble())
        return static_cast<double> (value);

    if (value.isString())
        return value.toString().toStdString();

    if (const auto* elements = value.getArray())
    {
        auto array = nlohmann::json::array();

        for (const auto& element : *elements)
            array.push_back (toJson (element));

        return array;
    }

    if (auto* members = value.getDynamicObject())
    {
        // Unlike the ordered type used for parsing, nlohmann::json sorts members by name, so their
        // order in the var is not kept.
        auto object = nlohmann::json::object();

        for (const auto& member : members->getProperties())
            object[member.name.toString().toStdString()] = toJson (member.value);

        return object;
    }

    // Void ends here, as does any other kind of var not handled above.
    return nullptr;
}
} // namespace Halden::juce_ext
