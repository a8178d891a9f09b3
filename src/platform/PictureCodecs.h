#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform
{
/** Where a decoder writes a picture: rows of blue, green, red and alpha bytes, the alpha not premultiplied. */
struct PictureRows
{
    std::uint8_t* pixels = nullptr;
    int lineStride = 0;
};

/** Gives the rows for a picture of this width and height, once the decoder knows them. They stay the caller's. */
using PictureRowsFor = std::function<PictureRows (int width, int height)>;

/** Whether libpng and libjpeg decode PNG and JPEG pictures here: the system's on Linux, copies linked into the
    program with MinGW. Where they don't, the two functions below decode nothing.

    On Linux, JUCE decodes these two with the same libraries, and its error handlers return where the libraries expect
    them not to: a broken file then crashes the process. The decoders here leave cleanly instead.
*/
bool decodesPngAndJpeg();

/** Decode a picture that may be damaged or made to harm. False for one that can't be read, for one without pixels or
    with more than maximumPixels (then the rows are never asked for), and wherever decodesPngAndJpeg() is false. After
    a failure the rows may hold part of the picture.
*/
bool decodePng (const void* data, std::size_t numBytes, std::uint64_t maximumPixels, const PictureRowsFor& rowsFor);
bool decodeJpeg (const void* data, std::size_t numBytes, std::uint64_t maximumPixels, const PictureRowsFor& rowsFor);
} // namespace platform
