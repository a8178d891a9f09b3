#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Halden::juce_ext
{
/** The most pixels that a picture from outside may have: 128 MB of them. */
constexpr juce::int64 maximumPicturePixels = 1 << 25;

/** A PNG, JPEG or GIF picture, which may be damaged or made to harm; an invalid image for anything else, and for one
    of more than maximumPicturePixels.

    On Linux, JUCE decodes PNG and JPEG with the system's libraries, and its error handlers return where those
    libraries expect them not to: a broken file then crashes the process. These two are decoded here instead.
*/
juce::Image decodePicture (const void* data, size_t numBytes);

/** The same for a file, which is read whole. */
juce::Image loadPicture (const juce::File& file);
} // namespace Halden::juce_ext
