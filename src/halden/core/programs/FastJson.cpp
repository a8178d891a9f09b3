#include "halden/core/programs/FastJson.h"

namespace Halden
{

Json elementToJson (const simdjson::dom::element& element)
{
    using Type = simdjson::dom::element_type;

    switch (element.type())
    {
        case Type::STRING: return std::string (element.get_string().value());
        case Type::INT64: return element.get_int64().value();
        case Type::UINT64: return element.get_uint64().value();
        case Type::DOUBLE: return element.get_double().value();
        case Type::BOOL: return element.get_bool().value();

        case Type::ARRAY:
        {
            auto array = Json::array();

            for (const auto child : simdjson::dom::array (element))
                array.push_back (elementToJson (child));

            return array;
        }

        case Type::OBJECT:
        {
            auto object = Json::object();

            for (const auto member : simdjson::dom::object (element))
                object[std::string (member.key)] = elementToJson (member.value);

            return object;
        }

        default: return nullptr;
    }
}

Result readFastJson (std::string_view text, const std::function<Result (const simdjson::dom::element&)>& reader)
{
    try
    {
        const simdjson::padded_string paddedText (text);
        simdjson::dom::parser parser;
        return reader (parser.parse (paddedText).value());
    }
    catch (const simdjson::simdjson_error& error)
    {
        return Result::failure (error.what());
    }
}

} // namespace Halden
