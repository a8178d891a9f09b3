#include "halden/juce_ext/graphics/PictureDecoding.h"

#if defined(__linux__)
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#endif

namespace Halden::juce_ext
{
namespace
{
bool hasTooManyPixels (juce::uint64 width, juce::uint64 height)
{
    return width == 0 || height == 0 || width * height > (juce::uint64) maximumPicturePixels;
}

#if defined(__linux__)
// JUCE's PixelARGB lies in memory as blue, green, red and alpha on this processor, and is premultiplied.
static_assert (juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexA == 3);

void premultiply (juce::Image::BitmapData& pixels)
{
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();
}

juce::Image decodePng (const void* data, size_t numBytes)
{
    // The simplified interface keeps libpng's jumps to itself.
    png_image header {};
    header.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&header, data, numBytes) == 0)
        return {};

    if (hasTooManyPixels (header.width, header.height))
    {
        png_image_free (&header);
        return {};
    }

    header.format = PNG_FORMAT_BGRA;
    juce::Image picture (juce::Image::ARGB, (int) header.width, (int) header.height, false);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

    // It frees the reader in either case.
    if (png_image_finish_read (&header, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
        return {};

    premultiply (pixels);
    return picture;
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

[[noreturn]] void leaveJpeg (j_common_ptr reader)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (reader->err)->exit, 1);
}

void ignoreJpegMessage (j_common_ptr) {}

// libjpeg leaves by a jump from any of its calls. These two functions hold nothing that a jump could skip.
bool readJpegHeader (jpeg_decompress_struct& reader, JpegErrors& errors, const void* data, size_t numBytes)
{
    reader.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = leaveJpeg;
    errors.manager.output_message = ignoreJpegMessage;

    if (setjmp (errors.exit) != 0)
        return false;

    jpeg_create_decompress (&reader);
    jpeg_mem_src (&reader, static_cast<const unsigned char*> (data), (unsigned long) numBytes);
    jpeg_read_header (&reader, TRUE);
    reader.out_color_space = JCS_EXT_BGRA;
    return true;
}

bool readJpegRows (jpeg_decompress_struct& reader, JpegErrors& errors, juce::uint8* pixels, int lineStride)
{
    if (setjmp (errors.exit) != 0)
        return false;

    jpeg_start_decompress (&reader);

    while (reader.output_scanline < reader.output_height)
    {
        JSAMPROW row = pixels + (size_t) reader.output_scanline * (size_t) lineStride;
        jpeg_read_scanlines (&reader, &row, 1);
    }

    jpeg_finish_decompress (&reader);
    return true;
}

juce::Image decodeJpeg (const void* data, size_t numBytes)
{
    jpeg_decompress_struct reader {};
    JpegErrors errors {};
    juce::Image picture;

    if (readJpegHeader (reader, errors, data, numBytes) && ! hasTooManyPixels (reader.image_width, reader.image_height))
    {
        picture = juce::Image (juce::Image::ARGB, (int) reader.image_width, (int) reader.image_height, false);
        juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

        if (! readJpegRows (reader, errors, pixels.data, pixels.lineStride))
            picture = {};
    }

    jpeg_destroy_decompress (&reader);
    return picture;
}
#endif
} // namespace

juce::Image decodePicture (const void* data, size_t numBytes)
{
#if defined(__linux__)
    const auto* bytes = static_cast<const juce::uint8*> (data);

    // JUCE would take anything with these three letters for a PNG.
    if (numBytes >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G')
        return decodePng (data, numBytes);

    if (numBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8)
        return decodeJpeg (data, numBytes);

    // Of JUCE's decoders, only the one for GIF is its own code.
    juce::GIFImageFormat gif;
    juce::MemoryInputStream stream (data, numBytes, false);
    auto picture = gif.canUnderstand (stream) && stream.setPosition (0) ? gif.decodeImage (stream) : juce::Image();
#else
    auto picture = numBytes > 0 ? juce::ImageFileFormat::loadFrom (data, numBytes) : juce::Image();
#endif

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
