/*
 * Builds and reshapes buffers of float samples in memory, then encodes them as WAV bytes. A
 * generator typically draws noise into a Signal, runs filters, fades, gains and mixes over it in
 * place, and passes pointers to the finished channels to encodeWav. No state is kept between calls
 * except in the caller's Random, so the order of draws decides the result for a given seed.
 */
#include "sounds/Signal.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <numeric>
#include <stdexcept>

namespace Resources
{
namespace
{
// Rises from 0 at position 0 through 0.5 at half the length, and would reach 1 at the length
// itself. Both callers keep the position below the length, so the division never meets a length of
// zero.
float fadeGain (size_t position, size_t length)
{
    const auto progress = static_cast<float> (position) / static_cast<float> (length);
    return 0.5f - 0.5f * std::cos (juce::MathConstants<float>::pi * progress);
}
} // namespace

size_t samplesIn (double seconds, double rate)
{
    return static_cast<size_t> (std::llround (seconds * rate));
}

double uniform (juce::Random& random, double low, double high)
{
    return juce::jmap (random.nextDouble(), low, high);
}

// Both bounds must be above zero, because their logarithms are taken. A draw of 0.5 between 60 and
// 12000 gives about 849, the geometric mean.
double logUniform (juce::Random& random, double low, double high)
{
    return juce::mapToLog10 (random.nextDouble(), low, high);
}

Signal whiteNoise (juce::Random& random, size_t length)
{
    Signal noise (length);

    for (auto& sample : noise)
        sample = 2.0f * random.nextFloat() - 1.0f;

    return noise;
}

// The section starts with empty memory on each call, so a signal has to go through whole:
// filtering it in pieces would restart the filter at each seam. Repeated calls on one signal
// cascade their filters.
void applyFilter (Signal& signal, const Filter& filter)
{
    const juce::ScopedNoDenormals noDenormals;

    juce::SingleThreadedIIRFilter section;
    section.setCoefficients (filter);
    section.processSamples (signal.data(), static_cast<int> (signal.size()));
}

void applyGain (Signal& signal, double gain)
{
    juce::FloatVectorOperations::multiply (signal.data(), static_cast<float> (gain), signal.size());
}

void fadeIn (Signal& signal, size_t length)
{
    for (size_t i = 0; i < std::min (length, signal.size()); ++i)
        signal[i] *= fadeGain (i, length);
}

// Counts back from the end, so the very last sample gets a gain of 0. A length beyond the signal
// is cut short, and the fade then never comes near full level.
void fadeOut (Signal& signal, size_t length)
{
    for (size_t i = 0; i < std::min (length, signal.size()); ++i)
        signal[signal.size() - 1 - i] *= fadeGain (i, length);
}

void mixInto (Signal& target, const Signal& source, size_t offset)
{
    for (size_t i = 0; i < source.size() && offset + i < target.size(); ++i)
        target[offset + i] += source[i];
}

double peakOf (const Signal& signal)
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (signal.data(), signal.size());
    return std::max (-range.getStart(), range.getEnd());
}

// The 0.0 makes the sum a double, which keeps small squares from being lost in a long signal.
double energyOf (const Signal& signal)
{
    return std::inner_product (signal.begin(), signal.end(), signal.begin(), 0.0);
}

juce::MemoryBlock encodeWav (const std::vector<const Signal*>& channels, double rate, int bitDepth)
{
    std::vector<const float*> samples;

    for (const auto* channel : channels)
        samples.push_back (channel->data());

    juce::MemoryBlock bytes;
    auto stream = std::make_unique<juce::MemoryOutputStream> (bytes, false);
    // The stream stays with its unique_ptr until a writer exists, so a failed call still frees it
    // when the exception leaves.
    std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
        stream.get(), rate, static_cast<unsigned> (samples.size()), bitDepth, {}, 0));

    if (writer == nullptr)
        throw std::runtime_error ("Cannot encode a sound");

    // The writer now owns the stream, and finishes the header when it goes.
    stream.release();
    writer->writeFromFloatArrays (samples.data(), static_cast<int> (samples.size()),
                                  static_cast<int> (channels[0]->size()));
    // The bytes are complete only once the writer and its stream are gone, so this has to come
    // before the return.
    writer.reset();
    return bytes;
}
} // namespace Resources
