#pragma once

#include "platform/SharedLibrary.h"

#include <pluginterfaces/fst/aeffectx.h>

#include <array>
#include <vector>

/** The least of a VST2 host: one instance, driven through the format's C interface. */
class Vst2Plugin
{
public:
    using Stereo = std::array<std::vector<float>, 2>;

    explicit Vst2Plugin (const platform::Path& file) : library (file)
    {
        AEffect* (*entry) (audioMasterCallback) = nullptr;

        if (! library.bind (entry, "VSTPluginMain") || (effect = entry (answerPlugin)) == nullptr)
            throw std::runtime_error ("Cannot load " + file.string());

        dispatch (effOpen);
    }

    ~Vst2Plugin() { dispatch (effClose); }

    const AEffect* operator->() const { return effect; }

    void prepare (float sampleRate, int blockSize)
    {
        dispatch (effMainsChanged);
        dispatch (effSetSampleRate, 0, 0, nullptr, sampleRate);
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
    }

    Stereo process (Stereo audio, size_t blockSize)
    {
        for (size_t start = 0; start < audio[0].size(); start += blockSize)
        {
            float* channels[] = { &audio[0][start], &audio[1][start] };
            effect->processReplacing (effect, channels, channels, (int) std::min (blockSize, audio[0].size() - start));
        }

        return audio;
    }

    float getParameter (int index) { return effect->getParameter (effect, index); }
    void setParameter (int index, float value) { effect->setParameter (effect, index, value); }

    std::string getText (int opcode, int index = 0)
    {
        std::array<char, 256> text {};
        dispatch (opcode, index, 0, text.data());
        return text.data();
    }

    std::string getState()
    {
        char* bytes = nullptr;
        const auto size = dispatch (effGetChunk, 0, 0, &bytes);
        return { bytes, (size_t) size };
    }

    void setState (std::string state) { dispatch (effSetChunk, 0, std::ssize (state), state.data()); }

private:
    static t_fstPtrInt answerPlugin (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
    {
        constexpr int hostVersion = 2400;
        return opcode == audioMasterVersion ? hostVersion : 0;
    }

    t_fstPtrInt dispatch (int opcode, int index = 0, t_fstPtrInt value = 0, void* data = nullptr, float number = 0)
    {
        return effect->dispatcher (effect, opcode, index, value, data, number);
    }

    platform::SharedLibrary library;
    AEffect* effect = nullptr;
};
