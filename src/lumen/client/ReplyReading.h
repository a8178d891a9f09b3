#pragma once

#include "halden/juce_ext/net/WebAddress.h"

#include <initializer_list>
#include <string>

/** What the client's operations share in building a body and in reading a reply. */
namespace ReplyReading
{
constexpr auto invalidResponse = "Invalid response";

inline bool isObject (const juce::var& value)
{
    return value.getDynamicObject() != nullptr;
}

inline std::string readText (const juce::var& object, const char* member)
{
    return object[member].toString().toStdString();
}

/** Reads an address that will be fetched or opened. It may be missing, but must otherwise be http or https. */
inline juce::String readAddress (const juce::var& value, juce::String& address)
{
    const auto text = value.toString();

    if (text.isNotEmpty() && ! Halden::juce_ext::isWebAddress (text))
        return invalidResponse;

    address = text;
    return {};
}

/** Reads the member "url" of a reply that must be an object. */
inline juce::String readUrlMember (const juce::var& reply, juce::String& address)
{
    address.clear();
    return isObject (reply) ? readAddress (reply["url"], address) : invalidResponse;
}

/** Hands each object of an array to a reader, up to its first error text. Any other shape gives the shape error. */
template <typename Reader>
juce::String readObjects (const juce::var& array, Reader&& read, const char* shapeError = invalidResponse)
{
    if (! array.isArray())
        return shapeError;

    for (const auto& element : *array.getArray())
        if (const auto error = isObject (element) ? read (element) : juce::String (shapeError); error.isNotEmpty())
            return error;

    return {};
}

/** An object whose members keep the given order. */
inline juce::var makeObject (std::initializer_list<juce::NamedValueSet::NamedValue> members)
{
    juce::DynamicObject::Ptr object (new juce::DynamicObject);

    for (const auto& member : members)
        object->setProperty (member.name, member.value);

    return object.get();
}
} // namespace ReplyReading
