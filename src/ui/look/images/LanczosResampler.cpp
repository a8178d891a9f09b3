/*
 * Packs an image's pixels tightly, resamples them one destination row at a time, and copies the
 * result into a new image. For each row the vertical pass sums weighted source rows into one float
 * row, whose ends are then padded, and the horizontal pass filters that row into finished pixels.
 * Positions along both axes are turned into a first sample and a kernel by a filter, which keeps
 * its kernels for as long as the scale stays the same. Since a resampler changes its filters and
 * its row buffer while working, one object must not run two calls at once.
 */
#include "ui/look/images/LanczosResampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace
{
constexpr double lobes = 3.0;
// Positions are rounded to a thousandth of a source pixel, so that a limited set of kernels serves
// them all.
constexpr int phasesPerPixel = 1000;

/** Gives the mapping a positive scale, and the offset that goes with it. */
LanczosResampler::Mapping resolve (LanczosResampler::Mapping mapping, int sourceSize, int destinationSize)
{
    // A negative scale asks for the offset just as given, with no centre alignment: destination
    // pixel 0 then lies exactly at the offset.
    if (mapping.scale < 0.0)
        return { -mapping.scale, mapping.offset };

    const double scale = mapping.scale > 0.0 ? mapping.scale : (double) sourceSize / destinationSize;
    // Aligning centres means (x + 0.5) * scale - 0.5, which is x * scale + (scale - 1) / 2.
    // Shrinking 100 pixels to 50 gives scale 2 and offset 0.5, so destination pixel 0 lies midway
    // between source pixels 0 and 1.
    return { scale, mapping.offset + (scale - 1.0) / 2.0 };
}

double sinc (double x)
{
    const double angle = std::numbers::pi * x;
    // At zero the quotient would be 0 / 0, so its limit of 1 is returned.
    return std::abs (angle) < 1.0e-12 ? 1.0 : std::sin (angle) / angle;
}

void addWeightedRow (float* sums, const std::uint8_t* row, float weight, int length)
{
    for (int i = 0; i < length; ++i)
        sums[i] += weight * (float) row[i];
}

template <int channels>
void filterPixel (const float* samples, const float* weights, int numTaps, std::uint8_t* pixel)
{
    std::array<float, channels> sums {};

    for (int tap = 0; tap < numTaps; ++tap)
        for (int channel = 0; channel < channels; ++channel)
            sums[(size_t) channel] += weights[tap] * samples[tap * channels + channel];

    // The kernel has negative lobes, so sums can leave the range of a byte near hard edges.
    // Clamping comes before the rounding; the largest value, 255.5, still truncates to 255.
    for (int channel = 0; channel < channels; ++channel)
        pixel[channel] = (std::uint8_t) (std::clamp (sums[(size_t) channel], 0.0f, 255.0f) + 0.5f);
}

// Indexed by the number of channels less one.
constexpr std::array pixelFilters { filterPixel<1>, filterPixel<2>, filterPixel<3>, filterPixel<4> };
} // namespace

void LanczosResampler::Filter::setScale (double newScale)
{
    // Keeps the kernels already made. A new filter has scale 0, which no resolved mapping has, so
    // its first call gets past this.
    if (newScale == scale)
        return;

    scale = newScale;
    // When shrinking, the kernel is stretched over more source pixels to avoid aliasing; when
    // enlarging, it keeps its natural width. Scale 2 gives frequency 0.5 and 6 taps per side,
    // scale 0.5 gives 1 and 3.
    frequency = 1.0 / std::max (1.0, scale);
    tapsPerSide = (int) std::ceil (lobes * std::max (1.0, scale));
    // One more than the phases, because a fraction such as 0.9996 rounds up to phase 1000.
    kernels.assign (phasesPerPixel + 1, {});
}

LanczosResampler::Filter::Taps LanczosResampler::Filter::getTapsAt (double position)
{
    const double whole = std::floor (position);
    const auto phase = (int) ((position - whole) * phasesPerPixel + 0.5);
    auto& kernel = kernels[(size_t) phase];

    if (kernel.empty())
        kernel = makeKernel (phase);

    // With 3 taps per side, position 10.25 gives first sample 8 and phase 250, so the taps cover
    // samples 8 to 13. The first sample may be negative. The weights stay valid until setScale
    // gets a different scale.
    return { (int) whole - tapsPerSide + 1, kernel.data() };
}

std::vector<float> LanczosResampler::Filter::makeKernel (int phase) const
{
    // Makes x the distance from the position to each sample: for phase 250 and 3 taps per side,
    // the first tap is at -3 + 0.75 = -2.25, which is sample 8 seen from 10.25.
    const double shift = 1.0 - (double) phase / phasesPerPixel;
    std::vector<float> kernel;
    double sum = 0.0;

    for (int tap = -tapsPerSide; tap < tapsPerSide; ++tap)
    {
        const double x = (tap + shift) * frequency;
        const double weight = std::abs (x) < lobes ? sinc (x) * sinc (x / lobes) : 0.0;
        kernel.push_back ((float) weight);
        sum += weight;
    }

    // The weights must add up to 1, or flat areas would change in brightness.
    for (auto& weight : kernel)
        weight = (float) (weight / sum);

    return kernel;
}

void LanczosResampler::resample (const std::uint8_t* source, int sourceWidth, int sourceHeight,
                                 std::uint8_t* destination, int width, int height, int channels, Mapping mappingX,
                                 Mapping mappingY)
{
    jassert (channels >= 1 && channels <= (int) pixelFilters.size());

    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        return;

    mappingX = resolve (mappingX, sourceWidth, width);
    mappingY = resolve (mappingY, sourceHeight, height);

    auto& horizontal = filterX;
    // Equal scales share one filter, so the kernels are worked out once for both axes. The second
    // setScale then changes nothing, and the column weights stay valid.
    auto& vertical = mappingY.scale == mappingX.scale ? filterX : filterY;
    horizontal.setScale (mappingX.scale);
    vertical.setScale (mappingY.scale);

    std::vector<Filter::Taps> columns;

    for (int x = 0; x < width; ++x)
        columns.push_back (horizontal.getTapsAt (x * mappingX.scale + mappingX.offset));

    // Scales are positive here, so the first and last columns reach furthest out. At scale 1 and
    // offset 0, column 0 starts at sample -2 and needs 2 pixels of padding.
    const int leftPadding = std::max (0, -columns.front().firstSample);
    const int rightPadding = std::max (0, columns.back().firstSample + horizontal.getNumTaps() - sourceWidth);
    const int rowLength = sourceWidth * channels;
    paddedRow.resize ((size_t) ((leftPadding + sourceWidth + rightPadding) * channels));

    // Points at source pixel 0, so a negative first sample lands in the left padding.
    float* const row = paddedRow.data() + leftPadding * channels;
    const auto filterOnePixel = pixelFilters[(size_t) channels - 1];

    // Both passes run one destination row at a time, so the working set stays in the processor's cache.
    for (int y = 0; y < height; ++y)
    {
        const auto rows = vertical.getTapsAt (y * mappingY.scale + mappingY.offset);
        // The weighted rows are added to what is there, so the last row's sums must go first.
        std::fill_n (row, rowLength, 0.0f);

        for (int tap = 0; tap < vertical.getNumTaps(); ++tap)
        {
            // Clamping repeats the top and bottom rows beyond the borders; the padding below does
            // the same for the sides.
            const auto sourceY = (size_t) std::clamp (rows.firstSample + tap, 0, sourceHeight - 1);
            addWeightedRow (row, source + sourceY * (size_t) rowLength, rows.weights[tap], rowLength);
        }

        for (int pixel = 1; pixel <= leftPadding; ++pixel)
            std::copy_n (row, channels, row - pixel * channels);

        for (int pixel = 0; pixel < rightPadding; ++pixel)
            std::copy_n (row + rowLength - channels, channels, row + rowLength + pixel * channels);

        for (const auto& column : columns)
        {
            filterOnePixel (row + column.firstSample * channels, column.weights, horizontal.getNumTaps(), destination);
            destination += channels;
        }
    }
}

namespace
{
int getNumChannels (juce::Image::PixelFormat format)
{
    switch (format)
    {
        case juce::Image::ARGB: return 4;
        case juce::Image::RGB: return 3;
        case juce::Image::SingleChannel: return 1;
        default: return 0;
    }
}

/** Some platforms store a pixel in more bytes than it has channels. */
void copyPixels (const std::uint8_t* from, int fromStride, std::uint8_t* to, int toStride, int count, int channels)
{
    // Both callers pass the channel count as one of the strides, so equal strides mean that
    // neither side has gaps.
    if (fromStride == toStride)
    {
        std::copy_n (from, count * channels, to);
        return;
    }

    for (int i = 0; i < count; ++i)
        std::copy_n (from + i * fromStride, channels, to + i * toStride);
}
} // namespace

juce::Image resampleImage (const juce::Image& source, int width, int height)
{
    const int channels = getNumChannels (source.getFormat());

    if (! source.isValid() || channels == 0 || width <= 0 || height <= 0)
        return {};

    const juce::Image::BitmapData input (source, juce::Image::BitmapData::readOnly);
    const auto inputRowBytes = (size_t) input.width * (size_t) channels;
    std::vector<std::uint8_t> packedInput (inputRowBytes * (size_t) input.height);

    for (int y = 0; y < input.height; ++y)
        copyPixels (input.getLinePointer (y), input.pixelStride, &packedInput[(size_t) y * inputRowBytes], channels,
                    input.width, channels);

    const auto outputRowBytes = (size_t) width * (size_t) channels;
    std::vector<std::uint8_t> packedOutput (outputRowBytes * (size_t) height);
    // Empty mappings fit the whole source to the new size.
    LanczosResampler().resample (packedInput.data(), input.width, input.height, packedOutput.data(), width, height,
                                 channels, {}, {});

    juce::Image result (source.getFormat(), width, height, true);
    const juce::Image::BitmapData output (result, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < height; ++y)
        copyPixels (&packedOutput[(size_t) y * outputRowBytes], channels, output.getLinePointer (y), output.pixelStride,
                    width, channels);

    return result;
}
