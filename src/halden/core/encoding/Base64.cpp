#include "halden/core/encoding/Base64.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace
{
constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char padding = '=';
constexpr std::size_t bytesPerGroup = 3, charactersPerGroup = 4;

constexpr auto characterValues = []
{
    std::array<std::uint8_t, 256> values {};
    values.fill (static_cast<std::uint8_t> (alphabet.size()));
    values[padding] = 0;

    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char> (alphabet[i])] = static_cast<std::uint8_t> (i);

    return values;
}();
} // namespace

std::string Base64::encode (std::string_view bytes)
{
    std::string text (charactersPerGroup * ((bytes.size() + bytesPerGroup - 1) / bytesPerGroup), padding);

    for (std::size_t in = 0, out = 0; in < bytes.size(); in += bytesPerGroup, out += charactersPerGroup)
    {
        const auto count = std::min (bytesPerGroup, bytes.size() - in);
        std::uint32_t group = 0;

        for (std::size_t i = 0; i < count; ++i)
            group |= std::uint32_t { static_cast<unsigned char> (bytes[in + i]) } << (16 - 8 * i);

        for (std::size_t i = 0; i <= count; ++i)
            text[out + i] = alphabet[(group >> (18 - 6 * i)) & 63];
    }

    return text;
}

std::string Base64::decode (std::string_view text)
{
    if (text.size() % charactersPerGroup != 0)
        throw std::runtime_error ("Base64::decode input data size is not a multiple of 4");

    if (text.empty())
        return {};

    std::string bytes (text.size() / charactersPerGroup * bytesPerGroup, '\0');

    for (std::size_t in = 0, out = 0; in < text.size(); in += charactersPerGroup, out += bytesPerGroup)
    {
        std::uint32_t group = 0;

        for (std::size_t i = 0; i < charactersPerGroup; ++i)
            group = (group << 6) + characterValues[static_cast<unsigned char> (text[in + i])];

        for (std::size_t i = 0; i < bytesPerGroup; ++i)
            bytes[out + i] = static_cast<char> (group >> (16 - 8 * i));
    }

    const auto paddingLength = std::count (text.end() - 2, text.end(), padding);
    bytes.resize (bytes.size() - static_cast<std::size_t> (paddingLength));
    return bytes;
}
