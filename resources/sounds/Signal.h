#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Resources
{
using Signal = std::vector<float>;
using Filter = juce::IIRCoefficients;

/** The rate of every sound but the hiss. */
inline constexpr double sampleRate = 48000.0;

size_t samplesIn (double seconds, double rate = sampleRate);

double uniform (juce::Random& random, double low, double high);

/** A value whose logarithm is uniform, as suits frequencies. */
double logUniform (juce::Random& random, double low, double high);

/** Uniform white noise between -1 and 1. */
Signal whiteNoise (juce::Random& random, size_t length);

void applyFilter (Signal& signal, const Filter& filter);
void applyGain (Signal& signal, double gain);

/** Half a cosine over the first or the last samples. */
void fadeIn (Signal& signal, size_t length);
void fadeOut (Signal& signal, size_t length);

/** Adds as much of the source as fits. */
void mixInto (Signal& target, const Signal& source, size_t offset = 0);

double peakOf (const Signal& signal);
double energyOf (const Signal& signal);

/** The channels must be equally long. */
juce::MemoryBlock encodeWav (const std::vector<const Signal*>& channels, double rate, int bitDepth);
} // namespace Resources
