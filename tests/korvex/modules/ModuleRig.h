#pragma once

#include "support/Signals.h"

#include <array>
#include <span>

namespace support
{
/** A module prepared at 48 kHz, with short ways to set it and to play through it. */
template <typename Processor>
class ModuleRig : public Processor
{
public:
    static constexpr float rate = 48000.0f;

    struct Setting
    {
        int index;
        double plainValue;
    };

    ModuleRig (std::initializer_list<Setting> settings = {}) : Processor (44100.0f)
    {
        this->setSampleRate (rate);
        this->setMaximumBlockSize (512);

        for (const auto& [index, plainValue] : settings)
            set (index, plainValue);
    }

    void set (int index, double plainValue) { this->setParameterPlainValue (index, (float) plainValue); }

    std::vector<double> play (std::vector<double> signal)
    {
        this->processMono (signal.data(), signal.data(), (int) signal.size());
        return signal;
    }

    std::array<std::vector<double>, 2> play (std::vector<double> left, std::vector<double> right)
    {
        this->processStereo (left.data(), right.data(), left.data(), right.data(), (int) left.size());
        return { left, right };
    }

    /** The gain in dB that a steady sine settles at. The frequency must be a multiple of 10 Hz. */
    double measureSineGainDb (double frequency, double levelDb = 0)
    {
        const auto output = play (makeSine (frequency, rate, 24000, fromDecibels (levelDb)));
        return toDecibels (getAmplitudeAt (std::span (output).last (4800), frequency, rate)) - levelDb;
    }
};

/** A signal of constant magnitude that passes a side chain's high-pass: every detector reads exactly its level. */
inline std::vector<double> makeSteadyLevel (double levelDb, double milliseconds)
{
    std::vector<double> signal ((size_t) std::lround (milliseconds * 48));

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = fromDecibels (levelDb) * (i % 2 == 0 ? 1 : -1);

    return signal;
}

inline double getLastLevelDb (const std::vector<double>& signal)
{
    return toDecibels (std::abs (signal.back()));
}
} // namespace support
