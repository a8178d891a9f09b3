/*
 * Turns a program into a JSON document and back, with a lenient reader and a fast one that share
 * their last steps. Both readers let the handler prepare, check the root and the name, take the
 * identity, and then pass parameters and entries one at a time to common helpers. Those helpers
 * match by name, store what fits as value and default, and offer unknown items to the handler.
 * Fields are written as they are read, so a read that fails may already have changed part of the
 * program.
 */
#include "halden/core/Text.h"
#include "halden/core/programs/FastJson.h"
#include "halden/core/programs/Program.h"

namespace Halden
{
namespace
{
namespace Key
{
// The writer and both readers share these keys. Changing one changes the format, and documents
// saved with the old key no longer supply that field.
constexpr auto name = "Name";
constexpr auto userId = "UserID";
constexpr auto userName = "UserName";
constexpr auto exchangeId = "IdFromLM";
constexpr auto favourite = "Favourited";
constexpr auto attributes = "Attributes";
constexpr auto bank = "Bank";
constexpr auto version = "Version";
constexpr auto parameters = "Parameters";
constexpr auto metadata = "Metadata";
} // namespace Key

// As many characters as a program's or a folder's file name keeps.
constexpr std::size_t longestName = 128;

constexpr auto rootError = "JSON root is not an Object.";
constexpr auto nameError = "Program Name not valid.";
constexpr auto parametersError = "Parameters array not valid.";
constexpr auto metadataError = "Metadata object not valid.";
} // namespace

void Program::toJson (Json& document) const
{
    auto savedParameters = Json::array();
    auto savedEntries = Json::object();

    // Each saved parameter becomes an object of its own with a single member, so the array keeps
    // the parameters' order: two of them give [{"A": 0.5}, {"B": 0.25}]. One flagged as not saved
    // is left out, and a later read leaves the target's own value in place.
    for (int index = 0; index < getNumParameters(); ++index)
        if ((getParameterFlags (index) & notSavedFlag) == 0)
            savedParameters.emplace_back (Json::object())[getParameter (index).getName()] = getParameterValue (index);

    for (const auto& [key, entry] : getMetadataMap())
        if ((entry.flags & notSavedFlag) == 0)
            savedEntries[key] = entry.value;

    document = Json::object();
    document[Key::name] = identity.name;
    document[Key::userId] = identity.userId;
    document[Key::userName] = identity.userName;
    document[Key::exchangeId] = identity.exchangeId;
    document[Key::favourite] = identity.favourite;
    document[Key::attributes][Key::bank] = identity.bank;
    document[Key::attributes][Key::version] = identity.version;
    document[Key::parameters] = std::move (savedParameters);
    document[Key::metadata] = std::move (savedEntries);
}

std::string Program::toJsonText() const
{
    Json document;
    toJson (document);
    return json::dump (document);
}

Result Program::fromJson (const Json& document, BackwardCompatibilityHandler* handler)
{
    // Runs before any check, so a handler sees beforeRead even for a document that is then
    // refused, with no afterRead to match it.
    if (handler != nullptr)
        handler->beforeRead (*this, &document);

    if (! document.is_object())
        return Result::failure (rootError);

    if (! json::getMember (document, Key::name).is_string())
        return Result::failure (nameError);

    identity.userId = json::getString (document, Key::userId);
    identity.userName = json::getString (document, Key::userName);
    identity.exchangeId = json::getString (document, Key::exchangeId);
    identity.favourite = json::getBool (document, Key::favourite);

    const auto& attributes = json::getObject (document, Key::attributes);
    // The present bank is the fallback, so a document without one keeps the bank of the copy that
    // is read into.
    identity.bank = json::getString (attributes, Key::bank, identity.bank);
    keepFirstCharacters (identity.bank, longestName);

    // A missing version keeps the present one, while a version that is there but no integer, such
    // as 2.5 or "2", becomes 0.
    if (const auto* version = json::find (attributes, Key::version))
        identity.version = version->is_number_integer() ? static_cast<int> (version->get<std::int64_t>()) : 0;

    const auto& storedParameters = json::getMember (document, Key::parameters);

    if (! storedParameters.is_array())
        return Result::failure (parametersError);

    // The name is taken only once the parameters are known to be an array, so a refusal up to here
    // leaves the old name.
    identity.name = json::getString (document, Key::name);
    keepFirstCharacters (identity.name, longestName);

    // An element may hold several members, and each is read. Elements that are not objects, empty
    // names and values that are not numbers are passed over without failing the read.
    for (const auto& element : storedParameters)
        if (element.is_object())
            for (const auto& member : element.items())
                if (! member.key().empty() && member.value().is_number())
                    readParameter (member.key(), member.value().get<double>(), handler);

    const auto& storedEntries = json::getMember (document, Key::metadata);

    // Null is accepted and has no members, so the loop below does nothing and the entries stay as
    // they were.
    if (! storedEntries.is_null() && ! storedEntries.is_object())
        return Result::failure (metadataError);

    for (const auto& member : storedEntries.items())
        readMetadata (member.key(), member.value(), handler);

    return finishRead (handler);
}

Result Program::fromJsonElement (const simdjson::dom::element& document, BackwardCompatibilityHandler* handler)
{
    if (handler != nullptr)
        handler->beforeRead (*this, nullptr);

    if (! document.is_object())
        return Result::failure (rootError);

    const auto storedName = elementAs<std::string_view> (document[Key::name]);

    if (! storedName)
        return Result::failure (nameError);

    identity.userId = elementAs<std::string_view> (document[Key::userId]).value_or ("");
    identity.userName = elementAs<std::string_view> (document[Key::userName]).value_or ("");
    identity.exchangeId = elementAs<std::string_view> (document[Key::exchangeId]).value_or ("");
    identity.favourite = elementAs<bool> (document[Key::favourite]).value_or (false);

    // A missing step in the path carries its error through to the end, so without attributes or a
    // bank the present bank stays.
    if (const auto bank = elementAs<std::string_view> (document[Key::attributes][Key::bank]))
        identity.bank = *bank;

    // Anything that cannot be read as an integer leaves the present version, where the lenient
    // reader would set 0.
    if (const auto version = elementAs<std::int64_t> (document[Key::attributes][Key::version]))
        identity.version = static_cast<int> (*version);

    const auto storedParameters = elementAs<simdjson::dom::array> (document[Key::parameters]);

    if (! storedParameters)
        return Result::failure (parametersError);

    // The stored name is only a view of the parser's text; the assignment makes the program's own
    // copy.
    identity.name = *storedName;

    // These conversions throw where the lenient reader would skip. An integer still counts as a
    // number here, so 1 is read as 1.0.
    for (const auto element : *storedParameters)
        for (const auto member : simdjson::dom::object (element))
            readParameter (member.key, member.value.get_double().value(), handler);

    // Metadata that is missing or not an object is ignored here, whereas the lenient reader
    // refuses a document whose metadata is of another kind.
    if (const auto storedEntries = elementAs<simdjson::dom::object> (document[Key::metadata]))
        for (const auto member : *storedEntries)
            readMetadata (member.key, elementToJson (member.value), handler);

    return finishRead (handler);
}

Result Program::fromJsonText (std::string_view text, BackwardCompatibilityHandler* handler)
{
    return readFastJson (text, [&] (const auto& root) { return fromJsonElement (root, handler); });
}

void Program::readParameter (std::string_view name, double number, BackwardCompatibilityHandler* handler)
{
    // A value is a position in its range: anything else, a not-a-number too, leaves the one that was there.
    if (! (number >= 0.0 && number <= 1.0))
        return;

    const auto value = static_cast<float> (number);

    if (const int index = indexOfParameter (name); index >= 0)
    {
        // The base setter is called directly, past the override that compares values and raises
        // the modified flag. A stored 0.25 becomes both value and default, so a later reset
        // returns to what was read.
        ParametricComponent::setParameterValue (index, value);
        setParameterDefaultValue (index, value);
    }
    else if (handler != nullptr)
    {
        // The range check comes first, so a handler is only offered values from 0 to 1.
        handler->handleUnknownParameter (*this, Parameter (std::string (name), value));
    }
}

void Program::readMetadata (std::string_view key, const Json& value, BackwardCompatibilityHandler* handler)
{
    if (hasMetadata (key))
    {
        auto& entry = entryFor (key);

        // An unsuitable value leaves the default alone. The reset below runs either way, so the
        // entry ends at its default, new or old, and not at the value it had before the read.
        if (json::canStandFor (value, entry.defaultValue))
            entry.setDefaultValue (value);

        entry.resetValueToDefault();
    }
    else if (handler != nullptr)
    {
        handler->handleUnknownMetadata (*this, MetadataEntry (std::string (key), value));
    }
}

Result Program::finishRead (BackwardCompatibilityHandler* handler)
{
    // The handler goes before the flag is lowered, so changes it makes while migrating do not
    // leave the program modified.
    if (handler != nullptr)
        handler->afterRead (*this);

    modified = false;
    return Result::success();
}

} // namespace Halden
