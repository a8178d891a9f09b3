/*
 * Decodes PNG and JPEG pictures held in memory into rows that the caller supplies. Both decoders
 * take the same path: read the header, check the size, ask rowsFor for memory, then write the
 * pixels. PNG goes through libpng's simplified interface. JPEG is split into two steps that share
 * one reader and one error record, since each step has to catch libjpeg's jumps itself. On other
 * systems the functions only report failure.
 */
#include "platform/PictureCodecs.h"

#if defined(__linux__) || defined(__MINGW32__)
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <png.h>
#endif

namespace platform
{
#if defined(__linux__) || defined(__MINGW32__)
namespace
{
// Both libraries give sizes of at most 32 bits, so the 64-bit product cannot overflow. For
// example, 5000 by 4000 gives 20,000,000, which passes if the maximum is exactly that.
bool hasAllowedSize (std::uint64_t width, std::uint64_t height, std::uint64_t maximumPixels)
{
    return width > 0 && height > 0 && width * height <= maximumPixels;
}

struct JpegErrors
{
    // This has to stay the first member: leaveJpeg casts a pointer to it into a pointer to the
    // whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf exit;
};

// libjpeg requires that its error_exit does not return, so this jumps to the latest setjmp on the
// same record.
[[noreturn]] void leaveJpeg (j_common_ptr reader)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (reader->err)->exit, 1);
}

void ignoreJpegMessage (j_common_ptr) {}

// libjpeg leaves by a jump from any of its calls. These two functions hold nothing that a jump could skip.
bool readJpegHeader (jpeg_decompress_struct& reader, JpegErrors& errors, const void* data, std::size_t numBytes)
{
    reader.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = leaveJpeg;
    errors.manager.output_message = ignoreJpegMessage;

    if (setjmp (errors.exit) != 0)
        return false;

    jpeg_create_decompress (&reader);
    jpeg_mem_src (&reader, static_cast<const unsigned char*> (data), (unsigned long) numBytes);
    jpeg_read_header (&reader, TRUE);
    // jpeg_read_header sets a default output colour space, so this choice has to follow it.
    reader.out_color_space = JCS_EXT_BGRA;
    return true;
}

bool readJpegRows (jpeg_decompress_struct& reader, JpegErrors& errors, PictureRows rows)
{
    // The jump target set by readJpegHeader died when that function returned, so this step needs
    // its own.
    if (setjmp (errors.exit) != 0)
        return false;

    jpeg_start_decompress (&reader);

    while (reader.output_scanline < reader.output_height)
    {
        // output_scanline advances with each row read. With a stride of 400, row 3 starts at byte
        // 1200.
        JSAMPROW row = rows.pixels + (std::size_t) reader.output_scanline * (std::size_t) rows.lineStride;
        jpeg_read_scanlines (&reader, &row, 1);
    }

    jpeg_finish_decompress (&reader);
    return true;
}
} // namespace

bool decodesPngAndJpeg()
{
    return true;
}

bool decodePng (const void* data, std::size_t numBytes, std::uint64_t maximumPixels, const PictureRowsFor& rowsFor)
{
    // The simplified interface keeps libpng's jumps to itself.
    png_image header {};
    header.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&header, data, numBytes) == 0)
        return false;

    if (! hasAllowedSize (header.width, header.height, maximumPixels))
    {
        png_image_free (&header);
        return false;
    }

    // This has to be set before the finishing call, which converts to it. Its components are
    // single bytes, so the stride is the same number in components and in bytes.
    header.format = PNG_FORMAT_BGRA;
    const auto rows = rowsFor ((int) header.width, (int) header.height);

    // It frees the reader in either case.
    return png_image_finish_read (&header, nullptr, rows.pixels, rows.lineStride, nullptr) != 0;
}

bool decodeJpeg (const void* data, std::size_t numBytes, std::uint64_t maximumPixels, const PictureRowsFor& rowsFor)
{
    // Zeroed so that jpeg_destroy_decompress below finds a null memory manager, and has nothing to
    // free, if creation fails. The reader points into errors, so both have to live until then.
    jpeg_decompress_struct reader {};
    JpegErrors errors {};
    auto decoded = false;

    if (readJpegHeader (reader, errors, data, numBytes)
        && hasAllowedSize (reader.image_width, reader.image_height, maximumPixels))
        decoded = readJpegRows (reader, errors, rowsFor ((int) reader.image_width, (int) reader.image_height));

    jpeg_destroy_decompress (&reader);
    return decoded;
}
#else
bool decodesPngAndJpeg()
{
    return false;
}

bool decodePng (const void*, std::size_t, std::uint64_t, const PictureRowsFor&)
{
    return false;
}

bool decodeJpeg (const void*, std::size_t, std::uint64_t, const PictureRowsFor&)
{
    return false;
}
#endif
} // namespace platform
