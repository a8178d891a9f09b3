#include "halden/juce_ext/graphics/PictureDecoding.h"

#include "platform/PictureCodecs.h"

#include <optional>

namespace Halden::juce_ext
{
namespace
{
bool hasTooManyPixels (juce::uint64 width, juce::uint64 height)
{
    return width == 0 || height == 0 || width * height > (juce::uint64) maximumPicturePixels;
}

// JUCE's PixelARGB lies in memory as blue, green, red and alpha on this processor, and is premultiplied.
static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexA == 3);

using SystemDecoder = bool (*) (const void*, size_t, std::uint64_t, const platform::PictureRowsFor&);

juce::Image decodeWithSystem (SystemDecoder decoder, const void* data, size_t numBytes)
{
    juce::Image picture;
    std::optional<juce::Image::BitmapData> pixels;

    const auto rowsFor = [&] (int width, int height)
    {
        picture = juce::Image (juce::Image::ARGB, width, height, false);
        pixels.emplace (picture, juce::Image::BitmapData::writeOnly);
        return platform::PictureRows { pixels->data, pixels->lineStride };
    };

    if (! decoder (data, numBytes, (std::uint64_t) maximumPicturePixels, rowsFor))
        return {};

    for (int y = 0; y < pixels->height; ++y)
        for (int x = 0; x < pixels->width; ++x)
            reinterpret_cast<juce::PixelARGB*> (pixels->getPixelPointer (x, y))->premultiply();

    return picture;
}

juce::Image decodeWithJuce (const void* data, size_t numBytes)
{
    if (! platform::decodesPngAndJpeg())
        return numBytes > 0 ? juce::ImageFileFormat::loadFrom (data, numBytes) : juce::Image();

    // Of JUCE's decoders, only the one for GIF is its own code where the system decodes the others.
    juce::GIFImageFormat gif;
    juce::MemoryInputStream stream (data, numBytes, false);
    return gif.canUnderstand (stream) && stream.setPosition (0) ? gif.decodeImage (stream) : juce::Image();
}
} // namespace

juce::Image decodePicture (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    juce::Image picture;

    // JUCE would take anything with these three letters for a PNG.
    if (platform::decodesPngAndJpeg() && numBytes >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        picture = decodeWithSystem (platform::decodePng, data, numBytes);
    else if (platform::decodesPngAndJpeg() && numBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8)
        picture = decodeWithSystem (platform::decodeJpeg, data, numBytes);
    else
        picture = decodeWithJuce (data, numBytes);

    return hasTooManyPixels ((juce::uint64) picture.getWidth(), (juce::uint64) picture.getHeight()) ? juce::Image()
                                                                                                    : picture;
}

juce::Image loadPicture (const juce::File& file)
{
    // No picture that could be shown is compressed to more than its pixels.
    juce::MemoryBlock bytes;

    if (file.getSize() > maximumPicturePixels * (juce::int64) sizeof (juce::PixelARGB) || ! file.loadFileAsData (bytes))
        return {};

    return decodePicture (bytes.getData(), bytes.getSize());
}
} // namespace Halden::juce_ext
