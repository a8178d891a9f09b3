#pragma once

#include "halden/dsp/ConcurrentObject.h"
#include "halden/dsp/SampleCounts.h"

#include <memory>
#include <optional>
#include <vector>

namespace Halden
{
/** Makes a DelayMixer's changes click-free: a second one takes the new setting, and the output fades over to it.

    One other thread may call setParameter while audio runs. A change that arrives during a fade waits for its end.
    Processing never allocates: a delay is limited to what ensureCapacity has made room for.
*/
template <typename Processor, typename T>
class ProcessorCrossfader
{
public:
    using Parameter = typename Processor::Parameter;

    struct ParameterChange
    {
        Parameter parameter {};
        float value = -1;
    };

    ProcessorCrossfader (std::unique_ptr<Processor> first, std::unique_ptr<Processor> second, float fadeMilliseconds)
        : current (std::move (first)),
          next (std::move (second)),
          fadeMs (fadeMilliseconds)
    {
    }

    /** From now on, changes of this parameter are faded. Those of the others apply at once. */
    void addParameterSlot (Parameter parameter)
    {
        if (auto& slot = slotFor (parameter); ! slot)
            slot.emplace();
    }

    /** While disabled, every change applies at once. */
    void setEnabled (bool shouldFade) { enabled = shouldFade; }

    void setParameter (Parameter parameter, float value)
    {
        if (auto& slot = slotFor (parameter); enabled && slot)
        {
            slot->publish ({ parameter, value });
            return;
        }

        for (auto* processor : both)
            processor->setParameter (parameter, processor->limitToRing (parameter, value));
    }

    void ensureCapacity (int delaySamples)
    {
        for (auto* processor : both)
            processor->ensureCapacity (delaySamples);
    }

    void setMaximumBlockSize (int n) { fadeBuffer.resize (std::max (fadeBuffer.size(), static_cast<std::size_t> (n))); }

    void setSampleRate (float newRate)
    {
        for (auto* processor : both)
            processor->setSampleRate (newRate);

        fadePosition = 0;
    }

    void reset()
    {
        for (auto* processor : both)
            processor->reset();

        fadePosition = 0;
    }

    bool isFading() const { return fading; }
    int getFadeLength() const { return std::max (1, millisecondsToSamples (fadeMs, current->getSampleRate())); }

    /** At most the maximum block size. Input and output may be the same array. */
    void process (const T* input, T* output, int n)
    {
        if (enabled && ! fading)
            takeChanges();

        if (! fading)
        {
            current->process (input, output, n);
            return;
        }

        next->process (input, fadeBuffer.data(), n); // first, while the input is still there
        current->process (input, output, n);

        const int fadeLength = getFadeLength();
        const T* target = fadeBuffer.data();

        for (int i = 0; i < n; ++i)
        {
            const T share = std::min<T> (1, static_cast<T> (fadePosition + i) / static_cast<T> (fadeLength));
            output[i] = share * target[i] + (1 - share) * output[i];
        }

        fadePosition += n;

        if (fadePosition >= fadeLength)
            finishFade();
    }

private:
    using Slot = std::optional<ConcurrentObject<ParameterChange>>;

    Slot& slotFor (Parameter parameter) { return parameterSlots[static_cast<std::size_t> (parameter)]; }

    void takeChanges()
    {
        for (auto& slot : parameterSlots)
        {
            if (slot && slot->acquire())
            {
                const auto [parameter, value] = slot->read();
                next->setParameter (parameter, next->limitToRing (parameter, value));
                fading = fading || next->getParameter (parameter) != current->getParameter (parameter);
            }
        }
    }

    void finishFade()
    {
        for (auto& slot : parameterSlots)
            if (slot)
                current->setParameter (slot->read().parameter, next->getParameter (slot->read().parameter));

        std::swap (current, next);
        next->reset();
        fading = false;
        fadePosition = 0;
    }

    std::unique_ptr<Processor> current, next;
    const std::array<Processor*, 2> both { current.get(), next.get() }; // for the threads that must not see the swap
    std::array<Slot, Processor::parameterCount> parameterSlots;

    float fadeMs;
    bool enabled = true, fading = false;
    int fadePosition = 0;
    std::vector<T> fadeBuffer;
};
} // namespace Halden
