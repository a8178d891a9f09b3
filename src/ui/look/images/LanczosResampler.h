#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** Resamples 8-bit pictures of 1 to 4 interleaved channels with a separable three-lobe Lanczos filter, which is widened
    when shrinking. Edge pixels repeat beyond the borders, and every channel is filtered alike. */
class LanczosResampler
{
public:
    /** Where one axis of the destination lies in the source. */
    struct Mapping
    {
        /** Source pixels per destination pixel; 0 fits the whole source. Pixel centres are aligned, unless the scale
            is given as a negative number. */
        double scale = 0.0;
        double offset = 0.0;
    };

    /** The rows of both pictures are tightly packed. */
    void resample (const std::uint8_t* source, int sourceWidth, int sourceHeight, std::uint8_t* destination, int width,
                   int height, int channels, Mapping mappingX, Mapping mappingY);

private:
    /** The kernels of one scale, each worked out when its sub-pixel phase is first needed. */
    class Filter
    {
    public:
        struct Taps
        {
            int firstSample;
            const float* weights;
        };

        void setScale (double newScale);
        int getNumTaps() const { return 2 * tapsPerSide; }
        Taps getTapsAt (double position);

    private:
        std::vector<float> makeKernel (int phase) const;

        double scale = 0.0, frequency = 1.0;
        int tapsPerSide = 0;
        std::vector<std::vector<float>> kernels;
    };

    Filter filterX, filterY;
    std::vector<float> paddedRow;
};

/** A new image of the given size in the source's pixel format. Invalid when the source is, or the size is empty. */
juce::Image resampleImage (const juce::Image& source, int width, int height);
