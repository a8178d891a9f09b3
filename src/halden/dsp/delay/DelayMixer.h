#pragma once

#include "halden/dsp/delay/DelayLine.h"

#include <array>

namespace Halden
{
/** A delay line with a dry/wet mix. Delay and mix may be set from any thread, within the limits of DelayLine. */
template <typename T>
class DelayMixer
{
public:
    enum class Parameter
    {
        delayMs,
        delaySamples,
        mix
    };

    static constexpr int parameterCount = 3;

    /** Turns one input into the delayed sample, which the mixer then blends with that input. */
    using SampleFunction = T (*) (DelayLine<T>& line, T input);

    static T exactDelay (DelayLine<T>& line, T input) { return line.processSample (input); }

    /** Reads after writing, which makes a delay of 1 or more one sample shorter than set. */
    static T oneSampleShort (DelayLine<T>& line, T input)
    {
        line.push (input);
        return line.read (std::max (line.getDelay(), 1));
    }

    DelayMixer (int delaySamples, float sampleRate) : line (delaySamples, sampleRate) {}
    explicit DelayMixer (float sampleRate) : DelayMixer (defaultDelaySamples, sampleRate) {}

    void setParameter (Parameter parameter, float value)
    {
        switch (parameter)
        {
            case Parameter::delayMs: return line.setDelay (value, DelayUnit::milliseconds);
            case Parameter::delaySamples: return line.setDelay (value, DelayUnit::samples);
            case Parameter::mix: mix = value; return;
        }
    }

    float getParameter (Parameter parameter) const
    {
        const auto samples = static_cast<float> (std::max (line.getDelay(), 1));

        switch (parameter)
        {
            case Parameter::delayMs: return samples * 1000 / getSampleRate();
            case Parameter::delaySamples: return samples;
            case Parameter::mix: return static_cast<float> (mix);
        }

        return 0;
    }

    /** The value nearest to this one that can be set without growing the ring. */
    float limitToRing (Parameter parameter, float value) const
    {
        const auto longest = static_cast<float> (line.getRingSize() - 1);

        if (parameter == Parameter::mix)
            return value;

        return std::min (value, parameter == Parameter::delayMs ? (longest - 1) * 1000 / getSampleRate() : longest);
    }

    /** Only while no audio runs. */
    void setSampleFunction (SampleFunction function) { sampleFunction = function; }
    void setSampleRate (float newRate) { line.setSampleRate (newRate); }
    void ensureCapacity (int samples) { line.ensureCapacity (samples); }

    float getSampleRate() const { return line.getSampleRate(); }

    void reset() { line.clear(); }

    /** Input and output may be the same array. */
    void process (const T* input, T* output, int n)
    {
        const T wet = mix;

        if (wet == 1 && sampleFunction == exactDelay)
        {
            line.process (input, output, n);
            return;
        }

        if (sampleFunction == oneSampleShort)
        {
            const int age = std::max (line.getDelay(), 1);

            // Where the stretch's pushes overwrite nothing that its reads need, it goes in runs.
            if (constexpr int stretch = 256; age + std::min (n, stretch) <= line.getRingSize())
            {
                for (int done = 0; done < n; done += stretch)
                {
                    const int count = std::min (stretch, n - done);
                    std::array<T, stretch> delayed;
                    line.push (input + done, count);
                    line.copyOut (age + count - 1, delayed.data(), count);

                    for (int i = 0; i < count; ++i)
                        output[done + i] = (1 - wet) * input[done + i] + wet * delayed[(std::size_t) i];
                }

                return;
            }

            auto cursor = line.getCursor();

            for (int i = 0; i < n; ++i)
            {
                const T x = input[i];
                cursor.push (x);
                output[i] = (1 - wet) * x + wet * cursor.read (age);
            }

            line.moveTo (cursor);
            return;
        }

        for (int i = 0; i < n; ++i)
            output[i] = (1 - wet) * input[i] + wet * sampleFunction (line, input[i]);
    }

private:
    static constexpr int defaultDelaySamples = 44100;

    DelayLine<T> line;
    RelaxedAtomic<T> mix { 1 };
    SampleFunction sampleFunction = exactDelay;
};
} // namespace Halden
