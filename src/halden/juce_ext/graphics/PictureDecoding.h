#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Halden::juce_ext
{
/** The most pixels that a picture from outside may have: 128 MB of them. */
constexpr juce::int64 maximumPicturePixels = 1 << 25;

/** A PNG, JPEG or GIF picture, which may be damaged or made to harm; an invalid image for anything else, and for one
    of more than maximumPicturePixels.

    Where the system decodes PNG and JPEG itself (see platform/PictureCodecs.h), those two are decoded by it, and
    JUCE's decoders handle the rest.
*/
juce::Image decodePicture (const void* data, size_t numBytes);

/** The same for a file, which is read whole. */
juce::Image loadPicture (const juce::File& file);
} // namespace Halden::juce_ext
