#include "halden/core/encoding/AesBlockCipher.h"

#include "platform/Cpu.h"

#include <immintrin.h>

#include <bit>

namespace Halden::AES
{
namespace
{
using Byte = std::uint8_t;
using Table = std::array<Byte, 256>;
using MixRow = std::array<Byte, 4>;

constexpr std::size_t lastRound = 10, rows = 4, columns = 4;
constexpr MixRow forwardMix { 2, 3, 1, 1 }, inverseMix { 14, 11, 13, 9 };
constexpr std::size_t forwardShift = 1, inverseShift = 3;

/** A product in GF(2^8), modulo x^8 + x^4 + x^3 + x + 1. */
constexpr Byte multiply (Byte a, Byte b)
{
    Byte product = 0;

    for (; b != 0; b >>= 1, a = static_cast<Byte> ((a << 1) ^ ((a & 0x80) != 0 ? 0x1b : 0)))
        if ((b & 1) != 0)
            product ^= a;

    return product;
}

/** Each byte's multiplicative inverse under the affine map. 3 generates the field, and 0xf6 is its inverse. */
constexpr Table substitution = []
{
    constexpr Byte affineOffset = 0x63;
    Table table { affineOffset };
    Byte value = 1, inverse = 1;

    do
    {
        table[value] = static_cast<Byte> (inverse ^ std::rotl (inverse, 1) ^ std::rotl (inverse, 2)
                                          ^ std::rotl (inverse, 3) ^ std::rotl (inverse, 4) ^ affineOffset);
        value = multiply (value, 3);
        inverse = multiply (inverse, 0xf6);
    } while (value != 1);

    return table;
}();

constexpr Table inverseSubstitution = []
{
    Table table {};

    for (std::size_t i = 0; i < table.size(); ++i)
        table[substitution[i]] = static_cast<Byte> (i);

    return table;
}();

Block substituteAndShiftRows (const Block& state, const Table& table, std::size_t shift)
{
    Block result {};

    for (std::size_t column = 0; column < columns; ++column)
        for (std::size_t row = 0; row < rows; ++row)
            result[column * rows + row] = table[state[(column + row * shift) % columns * rows + row]];

    return result;
}

Block mixColumns (const Block& state, const MixRow& mix)
{
    Block result {};

    for (std::size_t column = 0; column < columns; ++column)
        for (std::size_t row = 0; row < rows; ++row)
            for (std::size_t i = 0; i < rows; ++i)
                result[column * rows + row] ^= multiply (state[column * rows + (row + i) % rows], mix[i]);

    return result;
}

/** With the keys of the "equivalent inverse cipher", both directions have the same order of steps. */
void runPortableRounds (Block& state, const RoundKeys& keys, const Table& table, std::size_t shift, const MixRow& mix)
{
    xorBlock (state, keys[0]);

    for (std::size_t round = 1; round <= lastRound; ++round)
    {
        state = substituteAndShiftRows (state, table, shift);

        if (round < lastRound)
            state = mixColumns (state, mix);

        xorBlock (state, keys[round]);
    }
}

__m128i load (const Block& block)
{
    return _mm_loadu_si128 (reinterpret_cast<const __m128i*> (block.data()));
}

void store (Block& block, __m128i value)
{
    _mm_storeu_si128 (reinterpret_cast<__m128i*> (block.data()), value);
}

KORVEX_TARGET_AES void encryptWithInstructions (Block& block, const RoundKeys& keys)
{
    auto state = _mm_xor_si128 (load (block), load (keys[0]));

    for (std::size_t round = 1; round < lastRound; ++round)
        state = _mm_aesenc_si128 (state, load (keys[round]));

    store (block, _mm_aesenclast_si128 (state, load (keys[lastRound])));
}

KORVEX_TARGET_AES void decryptWithInstructions (Block& block, const RoundKeys& keys)
{
    auto state = _mm_xor_si128 (load (block), load (keys[0]));

    for (std::size_t round = 1; round < lastRound; ++round)
        state = _mm_aesdec_si128 (state, load (keys[round]));

    store (block, _mm_aesdeclast_si128 (state, load (keys[lastRound])));
}
} // namespace

void aes128ExpandKey (const Block& key, RoundKeys& roundKeys)
{
    roundKeys[0] = key;
    Byte roundConstant = 1;

    for (std::size_t round = 1; round <= lastRound; ++round, roundConstant = multiply (roundConstant, 2))
    {
        const auto& previous = roundKeys[round - 1];
        auto& next = roundKeys[round];
        const auto lastWord = previous.size() - rows;

        for (std::size_t i = 0; i < rows; ++i)
            next[i] = previous[i] ^ substitution[previous[lastWord + (i + 1) % rows]];

        next[0] ^= roundConstant;

        for (std::size_t i = rows; i < next.size(); ++i)
            next[i] = previous[i] ^ next[i - rows];
    }
}

void xorBlock (Block& block, const Block& other)
{
    store (block, _mm_xor_si128 (load (block), load (other)));
}

BlockCipher::BlockCipher (const Block& key) : useInstructions (platform::hasAesInstructions())
{
    aes128ExpandKey (key, roundKeys);

    inverseRoundKeys.front() = roundKeys.back();
    inverseRoundKeys.back() = roundKeys.front();

    for (std::size_t round = 1; round < lastRound; ++round)
        inverseRoundKeys[round] = mixColumns (roundKeys[lastRound - round], inverseMix);
}

void BlockCipher::encrypt (Block& block) const
{
    if (useInstructions)
        encryptWithInstructions (block, roundKeys);
    else
        runPortableRounds (block, roundKeys, substitution, forwardShift, forwardMix);
}

void BlockCipher::decrypt (Block& block) const
{
    if (useInstructions)
        decryptWithInstructions (block, inverseRoundKeys);
    else
        runPortableRounds (block, inverseRoundKeys, inverseSubstitution, inverseShift, inverseMix);
}
} // namespace Halden::AES
