#pragma once

#include "support/Signals.h"

namespace support
{
/** A loop at 120 beats a minute, for pictures and benchmarks: a kick, a snare, and a plucked chord. */
inline std::vector<float> makeMusic (double seconds, double sampleRate, unsigned seed = 1)
{
    auto music = makeNoise<float> ((size_t) (seconds * sampleRate), 1, seed);

    for (size_t i = 0; i < music.size(); ++i)
    {
        const double time = (double) i / sampleRate, beat = std::fmod (time, 0.5), bar = std::fmod (time, 2.0);
        const auto saw = [time] (double frequency) { return 2 * std::fmod (time * frequency, 1.0) - 1; };

        const double kick = 0.6 * std::exp (-14 * beat) * std::sin (2 * std::numbers::pi * 55 * beat);
        const double snare = 0.3 * std::exp (-18 * std::fmod (time + 0.5, 1.0)) * music[i];
        const double chord = 0.12 * std::exp (-2.5 * bar) * (saw (110) + saw (164.8) + saw (277.2));
        music[i] = (float) (kick + snare + chord);
    }

    return music;
}
} // namespace support
