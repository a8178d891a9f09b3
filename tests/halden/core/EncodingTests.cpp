/*
 * Checks AES against published vectors and its own round trips, and Base64 in both directions.
 * Each Aes test runs twice, once with portable kernels only and once without that limit, and both
 * runs must give the same bytes.
 */
#include "halden/core/encoding/AES.h"
#include "halden/core/encoding/Base64.h"
#include "platform/Cpu.h"

#include <gtest/gtest.h>

using namespace Halden;

namespace
{
std::string fromHex (const std::string& hex)
{
    std::string bytes;

    // Two digits make one byte, and std::stoi throws if a pair does not start with a hex digit.
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char> (std::stoi (hex.substr (i, 2), nullptr, 16));

    return bytes;
}

class Aes : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { platform::setPortableKernelsOnly (GetParam()); }
    // The switch outlives the fixture, so it must be reset for whatever test runs next.
    void TearDown() override { platform::setPortableKernelsOnly (false); }

    const AES::Block key = AES::toBlock (fromHex ("2b7e151628aed2a6abf7158809cf4f3c"));
    // Serves as the key in the FIPS 197 test and as the initial vector wherever CBC is used.
    const AES::Block counting = AES::toBlock (fromHex ("000102030405060708090a0b0c0d0e0f"));
};
} // namespace

INSTANTIATE_TEST_SUITE_P (WithAndWithoutInstructions, Aes, testing::Bool());

TEST_P (Aes, MatchesFips197)
{
    AES::RoundKeys roundKeys;
    AES::aes128ExpandKey (key, roundKeys);
    // Each round key is derived from the one before, so a match in the last vouches for the whole
    // chain.
    EXPECT_EQ (roundKeys.back(), AES::toBlock (fromHex ("d014f9a8c9ee2589e13f0cc8b6630ca6")));

    // Padding adds a whole block to an input of 16 bytes, giving 32, and the published vector
    // covers only the first 16.
    EXPECT_EQ (AES::encryptEcb (fromHex ("00112233445566778899aabbccddeeff"), counting).substr (0, 16),
               fromHex ("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST_P (Aes, MatchesSp80038a)
{
    const auto plain = fromHex ("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");

    EXPECT_EQ (AES::encryptEcb (plain, key).substr (0, 32),
               fromHex ("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"));
    // Two blocks are needed to test chaining, because the second depends on the first block's
    // ciphertext.
    EXPECT_EQ (AES::encryptCbc (plain, key, counting).substr (0, 32),
               fromHex ("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"));
}

TEST_P (Aes, PadsEveryLengthAndGivesItBack)
{
    // Lengths 0 to 33 cross two block boundaries. There is always padding: 15 bytes give 16, 16
    // give 32 and 33 give 48.
    for (std::string plain; plain.size() <= 33; plain += static_cast<char> (plain.size() * 37))
    {
        const auto encrypted = AES::encryptCbc (plain, key, counting);
        EXPECT_EQ (encrypted.size(), plain.size() / 16 * 16 + 16);
        EXPECT_EQ (AES::decryptCbc (encrypted, key, counting), plain);
        EXPECT_EQ (AES::decryptEcb (AES::encryptEcb (plain, key), key), plain);
    }
}

// Decryption does not throw for these lengths. An empty plain text also decrypts to an empty
// string, so the result alone does not tell the two apart.
TEST_P (Aes, AnEmptyOrRaggedCiphertextGivesNothing)
{
    for (const size_t length : { 0, 1, 15, 17 })
    {
        EXPECT_EQ (AES::decryptCbc (std::string (length, 'x'), key, counting), "");
        EXPECT_EQ (AES::decryptEcb (std::string (length, 'x'), key), "");
    }
}

TEST (Base64, MatchesRfc4648)
{
    const std::pair<std::string, std::string> vectors[] = { { "", "" },
                                                            { "f", "Zg==" },
                                                            { "fo", "Zm8=" },
                                                            { "foo", "Zm9v" },
                                                            { "foob", "Zm9vYg==" },
                                                            { "fooba", "Zm9vYmE=" },
                                                            { "foobar", "Zm9vYmFy" },
                                                            { "\xfb\xff\xfe", "+//+" } };

    for (const auto& [bytes, text] : vectors)
    {
        EXPECT_EQ (Base64::encode (bytes), text);
        EXPECT_EQ (Base64::decode (text), bytes);
    }
}

TEST (Base64, RefusesOnlyARaggedLength)
{
    EXPECT_THROW (Base64::decode ("Zm9vY"), std::runtime_error);
    // A character outside the alphabet is not refused: here it adds 0x40, one more than the
    // largest digit, 63.
    EXPECT_EQ (Base64::decode ("AAA\xff"), std::string ("\0\0\x40", 3));
    // Four characters stand for three bytes, and the two closing pads take two away; the leading
    // ones count as zero.
    EXPECT_EQ (Base64::decode ("===="), std::string (1, '\0'));
}
