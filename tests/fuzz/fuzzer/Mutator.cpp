#include "fuzz/fuzzer/Mutator.h"

#include "halden/core/Text.h"
#include "halden/core/encoding/Base64.h"

#include <cstring>

namespace fuzz
{
namespace
{
using Halden::Json;

constexpr std::size_t longestPiece = 32, largestLearntContainer = 20;

constexpr const char* awkwardWords[] { "",
                                       "..",
                                       "../",
                                       "/",
                                       "\\",
                                       "~",
                                       "|",
                                       "%s%n",
                                       "\n",
                                       "\r\n",
                                       "-1",
                                       "1e999",
                                       "2147483647",
                                       "2147483648",
                                       "99999999999999999999",
                                       "\xc3",
                                       "\xed\xa0\x80",
                                       "\xff",
                                       "\\u0000",
                                       "\xf0\x9f\x8e\xb8",
                                       "file:///",
                                       "Ref|",
                                       "Raw|",
                                       "fl32",
                                       "fl64" };

constexpr auto awkwardValues = R"([null, true, false, "", "\u0000", [], {}, [[]], [null], {"": null}])";

constexpr auto awkwardNumbers = R"([0, 1, -1, 2, 3, 0.5, -0.001, 1.001, 15, 16, 17, 255, 256, 4095, 4096, 65535, 65536,
    768000, 1000000, 2147483647, 2147483648, -2147483648, 4294967295, 9223372036854775807, -9223372036854775808,
    18446744073709551615, 1e-45, 1e-300, 1e10, -1e10, 3e38, -3e38, 1e39, 1e308, -1e308])";

constexpr std::uint32_t awkwardIntegers[] {
    0, 1, 2, 8, 64, 0x7f, 0xff, 0x7fff, 0x10000, 0x7f800000, 0x7fffffff, 0x80000000, 0xfffffff8, 0xffffffff
};

constexpr float awkwardFloats[] { 0, -1, 1, 1e-45f, 1e-10f, 1000, 768000, 1e10f, 3e38f, -3e38f, INFINITY, NAN };

std::size_t findDocument (const std::string& input)
{
    return std::min (input.find_first_of ("{["), input.size());
}
} // namespace

Mutator::Mutator (const Inputs& seeds) : words (std::begin (awkwardWords), std::end (awkwardWords))
{
    for (const auto& seed : seeds)
        if (const auto document = Halden::json::parse (seed.substr (findDocument (seed))))
            learn (*document);

    std::ranges::sort (words);
    words.erase (std::unique (words.begin(), words.end()), words.end());
}

void Mutator::learn (const Json& value)
{
    if (value.size() <= largestLearntContainer)
        values.push_back (value);

    if (value.is_string())
        words.push_back (value);

    if (value.is_object())
        for (const auto& member : value.items())
            words.push_back (member.key());

    if (value.is_structured())
        for (const auto& child : value)
            learn (child);
}

std::string Mutator::mutate (std::string input, const std::string& donor)
{
    const auto start = findDocument (input);
    auto document = oneIn (8) ? std::nullopt : Halden::json::parse (input.substr (start));

    for (auto changes = std::size_t (1) << below (4); changes > 0; --changes)
    {
        if (document)
            mutateValue (*document);
        else
            mutateBytes (input, donor);
    }

    return document ? input.substr (0, start) + Halden::json::dump (*document) : input;
}

void Mutator::mutateBytes (std::string& bytes, const std::string& donor)
{
    const auto at = below (bytes.size() + 1), length = 1 + below (longestPiece);

    switch (below (9))
    {
        case 0: bytes.replace (at, 1, 1, static_cast<char> (random())); break;
        case 1: bytes.replace (at, 1, 1, static_cast<char> (bytes[at] ^ (1 << below (8)))); break;
        case 2: bytes.erase (at, oneIn (8) ? bytes.size() : length); break;
        case 3: bytes.insert (at, oneIn (2) ? pick (awkwardWords) : pick (words)); break;
        case 4: bytes.replace (at, 4, pick (awkwardWords)); break;
        case 5: bytes.insert (at, donor, below (donor.size() + 1), length); break;
        case 6:
        {
            const auto piece = bytes.substr (at, 1 + below (4));

            for (auto repeats = 1 << below (9); repeats > 0; --repeats)
                bytes.insert (at, piece);

            break;
        }
        default:
        {
            std::string field (reinterpret_cast<const char*> (&pick (awkwardIntegers)), oneIn (2) ? 2 : 4);

            if (oneIn (2))
                std::ranges::reverse (field);

            bytes.replace (at, field.size(), field);
        }
    }
}

void Mutator::mutateValue (Json& value)
{
    static const auto replacements = Json::parse (awkwardValues);

    if (oneIn (value.is_structured() ? 40 : 6))
        value = oneIn (2) ? pick (replacements) : pick (values);
    else if (value.is_structured() && ! value.empty())
        mutateContainer (value);
    else if (value.is_string())
        mutateText (value.get_ref<std::string&>());
    else if (value.is_boolean())
        value = ! value.get<bool>();
    else
        mutateNumber (value);
}

void Mutator::mutateContainer (Json& container)
{
    const auto pickChild = [&] { return std::next (container.begin(), static_cast<long> (below (container.size()))); };

    // Of two children the larger, because there is more to change in it.
    const auto child = std::max (pickChild(), pickChild(), [] (auto a, auto b) { return a->size() < b->size(); });

    switch (below (24))
    {
        case 0: container.erase (child); break;
        case 1: std::swap (*child, *pickChild()); break;
        case 2:
            if (container.is_array())
                container.push_back (Json (*child));
            else
                container[pick (words)] = Json (*child);

            break;
        default:
            mutateValue (*child);

            // A program has hundreds of values, and playing it takes too long to try them one by one.
            for (auto more = oneIn (2) ? below (container.size() / 8 + 1) : 0; more > 0; --more)
                if (auto& other = *pickChild(); other.size() == 1 && other.front().is_number())
                    mutateNumber (other.front());
    }
}

void Mutator::mutateNumber (Json& number)
{
    static const auto replacements = Json::parse (awkwardNumbers);

    if (oneIn (2))
        number = pick (replacements);
    else if (number.is_number_float())
        number = static_cast<double> (below (11)) / 10;
    else
        number = std::int64_t (Halden::json::asInt (number)) + static_cast<int> (below (9)) - 4;
}

void Mutator::mutateText (std::string& text)
{
    if (auto document = text.starts_with ('{') ? Halden::json::parse (text) : std::nullopt)
    {
        mutateValue (*document);
        text = Halden::json::dump (*document);
    }
    else if (text.find ('|') != text.npos && ! oneIn (4))
    {
        mutateEncodedFloat (text);
    }
    else if (oneIn (3))
    {
        text = pick (words);
    }
    else
    {
        mutateBytes (text, pick (words));
    }
}

// Traces and matching EQs are floats in Base64, joined by bars.
void Mutator::mutateEncodedFloat (std::string& text)
{
    const auto piece = pick (Halden::splitText (text, '|'));

    if (piece.empty() || piece.size() % 4 != 0)
        return;

    if (auto bytes = Base64::decode (piece); bytes.size() >= sizeof (float))
    {
        const auto index = oneIn (2) ? 0 : below (bytes.size() / sizeof (float));
        std::memcpy (&bytes[index * sizeof (float)], &pick (awkwardFloats), sizeof (float));
        text.replace (oneIn (2) ? text.find (piece) : text.rfind (piece), piece.size(), Base64::encode (bytes));
    }
}
} // namespace fuzz
