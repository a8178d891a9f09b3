/*
 * Drives the plug-in's processor as a host would: it prepares it, sets parameters, arranges the
 * module chain and sends audio through it. Preparation comes first, in the constructor, and the
 * sample rate and block size stored then set the default block length and the length of test
 * tones. Signals travel by value through the playing functions, which cut them into blocks that
 * the processor overwrites in place. The processor keeps its state from one call to the next, so a
 * second signal continues where the first ended.
 */
#pragma once

#include "korvex/processor/KorvexProfilerAudioProcessor.h"
#include "korvex/product/ParameterIndex.h"
#include "korvex/product/keys/ProgramKeys.h"
#include "support/Signals.h"

namespace support
{
struct Stereo
{
    std::vector<float> left, right;
};

/** A prepared instance of the plug-in, and the little of a host that tests and benchmarks need. */
class PlayingProcessor
{
public:
    explicit PlayingProcessor (double sampleRate = 48000, int blockSize = 512,
                               std::unique_ptr<KorvexUserInterface> views = nullptr)
        : processor (std::move (views))
    {
        prepare (sampleRate, blockSize);
    }

    void prepare (double sampleRate, int blockSize)
    {
        // JUCE's prepareToPlay does not store these values itself; getSampleRate and getBlockSize,
        // read further down, return what is set here.
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** As automation does. */
    void set (int index, float value) { processor.getParameters()[index]->setValueNotifyingHost (value); }
    float get (int index) const { return processor.currentProgram.getParameterValue (index); }

    /** Makes these modules the whole chain, in this order, and switches them on. */
    void setChain (const std::vector<ModuleId>& chain)
    {
        // Modules missing from the list must leave the chain too, so all are taken out first.
        for (const auto& module : ModuleDescriptions::getAll())
            processor.removeModule (module.id, Undoable::no);

        // Positions count from 1, since getChain takes 0 or less as absent: { eq1, delay } gives
        // eq1 position 1 and delay position 2.
        int position = 0;

        for (const auto module : chain)
            processor.insertModule (module, ++position, SwitchOn::yes, Undoable::no);
    }

    void setFullChain()
    {
        setChain ({ ModuleId::gate, ModuleId::eq1, ModuleId::color, ModuleId::shaper, ModuleId::compressor,
                    ModuleId::deesser, ModuleId::eq2, ModuleId::compressor2, ModuleId::lofi, ModuleId::cassette,
                    ModuleId::delay, ModuleId::reverb, ModuleId::eq3, ModuleId::clipper, ModuleId::limiter });
    }

    std::vector<ModuleId> getChain() const
    {
        std::vector<ModuleId> chain;

        for (const auto& module : ModuleDescriptions::getAll())
            if (processor.getModulePosition (module.id) > 0)
                chain.push_back (module.id);

        // The modules were collected in the order of their descriptions, which says nothing about
        // the chain.
        std::ranges::stable_sort (chain, {}, [this] (ModuleId module) { return processor.getModulePosition (module); });
        return chain;
    }

    /** One block, in place, without allocating. */
    void process (Stereo& signal, size_t start, size_t length)
    {
        // The buffer borrows these two pointers, so the processor may have at most two outputs,
        // and start + length must stay within both channels.
        float* channels[] { signal.left.data() + start, signal.right.data() + start };
        juce::AudioBuffer<float> buffer (channels, processor.getTotalNumOutputChannels(), (int) length);

        if (isBypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
    }

    /** In blocks of these lengths, in turn; without any, of the prepared length. */
    Stereo play (Stereo signal, std::vector<size_t> blockLengths = {})
    {
        // An empty list would also make the modulo below divide by zero.
        if (blockLengths.empty())
            blockLengths.push_back ((size_t) processor.getBlockSize());

        for (size_t start = 0, turn = 0; start < signal.left.size(); ++turn)
        {
            // With lengths { 512, 64 }, 1000 samples go as 512, 64 and the remaining 424. A list
            // of zeros alone would never advance.
            const auto length = std::min (blockLengths[turn % blockLengths.size()], signal.left.size() - start);
            process (signal, start, length);
            start += length;
        }

        return signal;
    }

    /** The same on both channels. */
    Stereo playSine (double frequency, double amplitude, double seconds)
    {
        const auto rate = processor.getSampleRate();
        const auto sine = makeSine<float> (frequency, rate, (size_t) (seconds * rate), amplitude);
        return play ({ sine, sine });
    }

    std::string save()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        // The explicit size keeps zero bytes inside the binary state.
        return { static_cast<const char*> (state.getData()), state.getSize() };
    }

    void restore (const std::string& state) { processor.setStateInformation (state.data(), (int) state.size()); }

    KorvexProfilerAudioProcessor processor;
    bool isBypassed = false;

private:
    juce::MidiBuffer midi;
};

/** Another noise on each channel. */
inline Stereo makeStereoNoise (size_t length, double amplitude = 0.25)
{
    return { makeNoise<float> (length, amplitude, 1), makeNoise<float> (length, amplitude, 2) };
}

/** The amplitude of a sine in the last tenth of a second, when everything has settled. */
inline double getSettledAmplitude (const std::vector<float>& signal, double frequency, double sampleRate = 48000)
{
    // At 48000 this reads the last 4800 samples; a shorter signal would break the precondition of
    // last().
    return getAmplitudeAt (std::span (signal).last ((size_t) (sampleRate / 10)), frequency, sampleRate);
}
} // namespace support
