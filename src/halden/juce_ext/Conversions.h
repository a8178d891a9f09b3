#pragma once

#include "platform/Path.h"

#include <juce_core/juce_core.h>

#include <string_view>

namespace Halden::juce_ext
{
/** Bytes that are not UTF-8 are read as Latin-1, so that any text is safe to show. */
inline juce::String toJuceString (std::string_view text)
{
    const auto length = static_cast<int> (text.size());

    if (text.empty() || juce::CharPointer_UTF8::isValidString (text.data(), length))
        return juce::String::fromUTF8 (text.data(), length);

    juce::String result;

    for (const auto byte : text)
        result += static_cast<juce::juce_wchar> (static_cast<unsigned char> (byte));

    return result;
}

/** No file for a path that is not absolute. */
inline juce::File toJuceFile (const platform::Path& path)
{
    return path.is_absolute() ? juce::File (toJuceString (platform::toUtf8 (path))) : juce::File();
}

inline platform::Path toPath (const juce::File& file)
{
    return platform::toPath (file.getFullPathName().toStdString());
}
} // namespace Halden::juce_ext
