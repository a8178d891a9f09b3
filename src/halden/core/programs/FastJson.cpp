#include "halden/core/programs/FastJson.h"

#include <memory>
#include <mutex>

namespace Halden
{
namespace
{
/** A parser for one reading. Its buffers are many times a preset's size and costly to get from the system, so the
    last one used is kept for the next reading, unless a large document has blown it up. */
class BorrowedParser
{
public:
    BorrowedParser()
    {
        const std::scoped_lock lock (spareMutex);
        parser = spare != nullptr ? std::move (spare) : std::make_unique<simdjson::dom::parser>();
    }

    ~BorrowedParser()
    {
        const std::scoped_lock lock (spareMutex);

        if (parser->capacity() <= largestKeptDocumentBytes)
            spare = std::move (parser);
    }

    /** The element is valid for as long as this object. */
    simdjson::dom::element parse (std::string_view text) { return parser->parse (text.data(), text.size()).value(); }

private:
    static constexpr std::size_t largestKeptDocumentBytes = 64 << 10;

    static inline std::mutex spareMutex;
    static inline std::unique_ptr<simdjson::dom::parser> spare;

    std::unique_ptr<simdjson::dom::parser> parser;
};
} // namespace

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
        BorrowedParser parser;
        return reader (parser.parse (text));
    }
    catch (const simdjson::simdjson_error& error)
    {
        return Result::failure (error.what());
    }
}

} // namespace Halden
