#pragma once

#include "platform/Path.h"

#include <juce_core/juce_core.h>

/** A small text that only its owner may read, ciphered with a key made from the file's own path.
    That keeps it from a casual look and makes a copy elsewhere useless; the protection is the file's access rights.
*/
class CipheredFile
{
public:
    explicit CipheredFile (const juce::String& fullPath);

    /** Empty when the file is missing or damaged. */
    std::string read() const;

    /** A failure is printed, and leaves the old content. */
    void write (const std::string& text) const;
    void remove() const;

private:
    platform::Path path;
    std::string key;
};
