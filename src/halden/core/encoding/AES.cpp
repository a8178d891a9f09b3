#include "halden/core/encoding/AES.h"

#include <algorithm>
#include <cstring>

namespace Halden::AES
{
namespace
{
constexpr std::size_t blockSize = sizeof (Block);

template <typename Transform>
void transformBlocks (std::string& bytes, Transform transform)
{
    for (std::size_t offset = 0; offset < bytes.size(); offset += blockSize)
    {
        Block block;
        std::memcpy (block.data(), bytes.data() + offset, blockSize);
        transform (block);
        std::memcpy (bytes.data() + offset, block.data(), blockSize);
    }
}

template <typename Transform>
std::string padAndEncrypt (std::string_view input, Transform encrypt)
{
    const auto padding = blockSize - input.size() % blockSize;
    std::string output (input);
    output.append (padding, static_cast<char> (padding));
    transformBlocks (output, encrypt);
    return output;
}

template <typename Transform>
std::string decryptAndUnpad (std::string_view input, Transform decrypt)
{
    if (input.empty() || input.size() % blockSize != 0)
        return {};

    std::string output (input);
    transformBlocks (output, decrypt);

    const std::size_t padding = static_cast<unsigned char> (output.back());
    output.resize (output.size() - std::min (padding, output.size()));
    return output;
}
} // namespace

Block toBlock (std::string_view bytes)
{
    Block block {};
    std::ranges::copy (bytes.substr (0, blockSize), block.begin());
    return block;
}

std::string encryptCbc (std::string_view input, const Block& key, const Block& iv)
{
    const BlockCipher cipher (key);
    auto chain = iv;

    const auto encrypt = [&] (Block& block)
    {
        xorBlock (block, chain);
        cipher.encrypt (block);
        chain = block;
    };

    return padAndEncrypt (input, encrypt);
}

std::string decryptCbc (std::string_view input, const Block& key, const Block& iv)
{
    const BlockCipher cipher (key);
    auto chain = iv;

    const auto decrypt = [&] (Block& block)
    {
        const auto ciphertext = block;
        cipher.decrypt (block);
        xorBlock (block, chain);
        chain = ciphertext;
    };

    return decryptAndUnpad (input, decrypt);
}

std::string encryptEcb (std::string_view input, const Block& key)
{
    const BlockCipher cipher (key);
    return padAndEncrypt (input, [&] (Block& block) { cipher.encrypt (block); });
}

std::string decryptEcb (std::string_view input, const Block& key)
{
    const BlockCipher cipher (key);
    return decryptAndUnpad (input, [&] (Block& block) { cipher.decrypt (block); });
}
} // namespace Halden::AES
