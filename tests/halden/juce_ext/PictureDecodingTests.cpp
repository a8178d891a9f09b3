/*
 * Compares decodePicture with JUCE's own decoders on intact PNG and JPEG data, and expects an
 * invalid image for data that is damaged, cut off or declares enormous dimensions. Pictures are
 * drawn and encoded in memory, and the bad ones are made by patching single bytes of a good
 * encoding. The patching helpers rely on the fixed layout of the PNG header and of the JPEG frame
 * segment.
 */
#include "halden/juce_ext/graphics/PictureDecoding.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace
{
using Halden::juce_ext::decodePicture;

std::string encode (juce::ImageFileFormat&& format, const juce::Image& picture)
{
    juce::MemoryOutputStream stream;
    format.writeImageToStream (picture, stream);
    return { static_cast<const char*> (stream.getData()), stream.getDataSize() };
}

juce::Image decode (const std::string& bytes)
{
    return decodePicture (bytes.data(), bytes.size());
}

juce::Image makePicture (juce::Colour fill)
{
    // The image is created without clearing, so the fill has to come before the single pixel. That
    // pixel has an alpha of 0x80, which shows whether partial transparency decodes as in JUCE.
    juce::Image picture (juce::Image::ARGB, 16, 8, false);
    picture.clear (picture.getBounds(), fill);
    picture.setPixelAt (3, 2, juce::Colour (0x80ff8000));
    return picture;
}

/** Every pixel, as JUCE's own decoder gives it. */
void expectAsJuceReads (juce::ImageFileFormat&& format, const std::string& bytes)
{
    juce::MemoryInputStream stream (bytes.data(), bytes.size(), false);
    const auto expected = format.decodeImage (stream);
    const auto picture = decode (bytes);
    // The size must match before the loops run, since they index both bitmaps by the decoded
    // picture's bounds.
    ASSERT_TRUE (picture.isValid());
    ASSERT_EQ (picture.getBounds(), expected.getBounds());

    const juce::Image::BitmapData actualPixels (picture, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData expectedPixels (expected, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ASSERT_EQ (actualPixels.getPixelColour (x, y).getARGB(), expectedPixels.getPixelColour (x, y).getARGB())
                << x << ", " << y;
}

/** Gives a PNG's header other dimensions, with a checksum to match. */
std::string withPngSize (std::string png, juce::uint32 width, juce::uint32 height)
{
    // After the 8-byte signature and a 4-byte length, the header chunk's type starts at 12, the
    // width at 16, the height at 20 and the checksum at 29.
    constexpr size_t headerChunk = 12, dimensions = 16, checksum = 29;

    // PNG stores numbers with the highest byte first: 50,000 is 0xC350 and becomes 00 00 C3 50.
    for (const auto& [offset, value] : { std::pair { dimensions, width }, { dimensions + 4, height } })
        for (size_t byte = 0; byte < 4; ++byte)
            png[offset + byte] = (char) (value >> (24 - 8 * byte));

    // The checksum covers the 4 bytes of the type and 13 of data, so it can only be computed once
    // the new dimensions are in place. With a stale one, a decoder could refuse the picture for
    // its checksum and never look at its size.
    const auto crc = crc32 (0, reinterpret_cast<const Bytef*> (png.data() + headerChunk), 17);

    for (size_t byte = 0; byte < 4; ++byte)
        png[checksum + byte] = (char) (crc >> (24 - 8 * byte));

    return png;
}

/** Gives a JPEG's frame other dimensions. */
std::string withJpegSize (std::string jpeg, int width, int height)
{
    // The marker FF C0 starts a baseline frame. Two bytes of length and one of precision follow
    // it, so the height is at 5 and the width at 7, highest byte first: 65,000 becomes FD E8.
    const auto frame = jpeg.find ("\xff\xc0");

    for (const auto& [offset, value] : { std::pair { 5, height }, { 7, width } })
    {
        jpeg[frame + (size_t) offset] = (char) (value >> 8);
        jpeg[frame + (size_t) offset + 1] = (char) value;
    }

    return jpeg;
}

TEST (PictureDecoding, ReadsGoodPicturesAsJuceDoes)
{
    expectAsJuceReads (juce::PNGImageFormat(),
                       encode (juce::PNGImageFormat(), makePicture (juce::Colours::transparentBlack)));
    expectAsJuceReads (juce::JPEGImageFormat(), encode (juce::JPEGImageFormat(), makePicture (juce::Colours::skyblue)));
}

TEST (PictureDecoding, RefusesDamagedAndOversizedPictures)
{
    const auto png = encode (juce::PNGImageFormat(), makePicture (juce::Colours::red));
    const auto jpeg = encode (juce::JPEGImageFormat(), makePicture (juce::Colours::red));
    auto badChunk = png, badSignature = png;
    // The header chunk ends at byte 32 and the next chunk's length takes 33 to 36, so byte 37 is
    // the first letter of its type, where zero is not allowed.
    badChunk[37] = 0;
    badSignature[0] = '\xc9';

    // Rewriting the true dimensions must leave both pictures readable; this shows that the huge
    // ones below are refused for their size and not for a clumsy patch.
    ASSERT_TRUE (decode (withPngSize (png, 16, 8)).isValid());
    ASSERT_TRUE (decode (withJpegSize (jpeg, 16, 8)).isValid());

    // 50,000 squared is 2.5 billion pixels, or 10 GB at 4 bytes each. The PNG of 1 << 30 by 1 has
    // a single row, but that row would take 2^32 bytes, more than 32 bits can count.
    const std::pair<const char*, std::string> cases[] = {
        { "nothing", "" },
        { "half a PNG", png.substr (0, png.size() / 2) },
        { "a PNG with a broken chunk", badChunk },
        { "a PNG with a broken signature", badSignature },
        { "a huge PNG", withPngSize (png, 50'000, 50'000) },
        { "a PNG too big for an image", withPngSize (png, 1u << 30, 1) },
        { "a JPEG header", jpeg.substr (0, 40) },
        { "a huge JPEG", withJpegSize (jpeg, 65'000, 65'000) },
        { "a GIF signature", "GIF89a\x10" },
    };

    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE (decode (bytes).isValid()) << name;
}
} // namespace
