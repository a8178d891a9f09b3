#pragma once

#include "halden/core/encoding/AesBlockCipher.h"

#include <string>
#include <string_view>

/** AES-128 over byte strings, with PKCS #7 padding. The initialisation vector is not part of the output.

    Decrypting checks nothing: a wrong key gives other bytes, and an input that is not whole blocks gives none.
*/
namespace Halden::AES
{
/** The first 16 bytes, filled up with zeros. */
Block toBlock (std::string_view bytes);

std::string encryptCbc (std::string_view input, const Block& key, const Block& iv);
std::string decryptCbc (std::string_view input, const Block& key, const Block& iv);

std::string encryptEcb (std::string_view input, const Block& key);
std::string decryptEcb (std::string_view input, const Block& key);
} // namespace Halden::AES
