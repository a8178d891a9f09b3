#include "lumen/account/CipheredFile.h"

#include "halden/core/encoding/AES.h"
#include "platform/Files.h"

#include <juce_cryptography/juce_cryptography.h>

#include <iostream>

namespace
{
constexpr std::uintmax_t maximumBytes = 1 << 20;
}

CipheredFile::CipheredFile (const juce::String& fullPath)
    : path (platform::toPath (fullPath.toStdString())),
      key (juce::MD5 (fullPath.toUTF8()).toHexString().toStdString())
{
}

std::string CipheredFile::read() const
{
    return Halden::AES::decryptEcb (platform::readFile (path, maximumBytes).value_or (""), Halden::AES::toBlock (key));
}

void CipheredFile::write (const std::string& text) const
{
    if (path.empty())
        return;

    const auto bytes = Halden::AES::encryptEcb (text, Halden::AES::toBlock (key));

    if (! platform::createFolder (path.parent_path())
        || ! platform::replaceFile (path, bytes, platform::Access::ownerOnly))
        std::cout << "Error writing file: " << platform::toUtf8 (path) << std::endl;
}

void CipheredFile::remove() const
{
    if (std::error_code ignored; std::filesystem::is_regular_file (path, ignored))
        std::filesystem::remove (path, ignored);
}
