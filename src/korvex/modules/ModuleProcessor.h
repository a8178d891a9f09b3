#pragma once

#include "halden/core/processors/ProgrammableSpecializedAudioProcessor.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <initializer_list>

namespace Halden
{
/** One row of a module's parameter table. */
struct ParameterDefinition
{
    int index;
    const char* name;
    float defaultValue; ///< Normalised.
    ParameterRange range {};
};

/** A row whose default is given as a plain value in a linear range. */
constexpr ParameterDefinition withPlainDefault (int index, const char* name, float plainDefault, float min, float max)
{
    return { index, name, (plainDefault - min) / (max - min), { min, max } };
}

constexpr bool isSwitchOn (float normalisedValue)
{
    return normalisedValue >= 0.5f;
}

/** Which of some choices a value selects, each having an equal share of the range. */
constexpr std::size_t choiceFromNormalised (float normalisedValue, std::size_t numChoices)
{
    const float position = std::max (0.0f, normalisedValue) * static_cast<float> (numChoices);
    return static_cast<std::size_t> (std::min (position, static_cast<float> (numChoices - 1)));
}

/** The base of the effect modules. Parameter 0 switches a module on and off at once.

    Any thread may change a parameter while a block is running, so the other changes are only noted: one bit for each
    of the first 63 parameters, and the last bit for all the rest. Each render operation starts with
   applyPendingParameters(), and the signal state thus belongs to the audio thread alone. A constructor defines its
   parameters and ends with notifyAllValues().
*/
template <typename Sample>
class ModuleProcessor : public ProgrammableSpecializedAudioProcessor<Sample>
{
public:
    static constexpr int statusIndex = 0;

    using ProgrammableSpecializedAudioProcessor<Sample>::ProgrammableSpecializedAudioProcessor;

protected:
    /** A later definition of an index replaces the earlier one. */
    void defineParameters (std::initializer_list<ParameterDefinition> definitions)
    {
        for (const auto& definition : definitions)
            this->defineParameter (definition.index, definition.name, definition.defaultValue, definition.range);
    }

    bool isParameterOn (int index) const { return isSwitchOn (this->getParameterValue (index)); }

    /** Brings the signal state in line with a parameter's current value. Runs on the audio thread: no allocation. */
    virtual void applyParameter (int /*index*/) {}

    /** Calls applyParameter() for every parameter that was set since the last call, in index order. */
    void applyPendingParameters()
    {
        if (pending.load (std::memory_order_relaxed) == 0)
            return;

        for (auto bits = pending.exchange (0, std::memory_order_acquire); bits != 0; bits &= bits - 1)
        {
            const int bit = std::countr_zero (bits);

            if (bit < sharedBit)
                applyParameter (bit);
            else
                for (int index = sharedBit; index < this->getNumParameters(); ++index)
                    applyParameter (index);
        }
    }

    void parameterChanged (int index, float value) override
    {
        if (index == statusIndex)
            this->setProcessingState (isSwitchOn (value) ? ProcessingState::Active : ProcessingState::Bypassed);
        else if (index > statusIndex)
            pending.fetch_or (std::uint64_t { 1 } << std::min (index, sharedBit), std::memory_order_release);
    }

private:
    static constexpr int sharedBit = 63;

    std::atomic<std::uint64_t> pending { 0 };
};
} // namespace Halden
