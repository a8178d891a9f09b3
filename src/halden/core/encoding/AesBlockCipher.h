#pragma once

#include <array>
#include <cstdint>

namespace Halden::AES
{
/** One block; also a key or an initialisation vector. */
using Block = std::array<std::uint8_t, 16>;
using RoundKeys = std::array<Block, 11>;

void aes128ExpandKey (const Block& key, RoundKeys& roundKeys);
void xorBlock (Block& block, const Block& other);

/** AES-128 of FIPS-197 on single blocks, with the processor's AES instructions where it has them. */
class BlockCipher
{
public:
    explicit BlockCipher (const Block& key);

    void encrypt (Block& block) const;
    void decrypt (Block& block) const;

private:
    RoundKeys roundKeys, inverseRoundKeys;
    bool useInstructions;
};
} // namespace Halden::AES
