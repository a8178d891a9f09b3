/*
 * Loads a VST2 plug-in from a shared library and acts as a minimal host for it. The constructor
 * opens the library, obtains the effect and switches it on, so parameters, state and audio can be
 * used as soon as it returns. Parameters are addressed by shown name and set by shown text: the
 * code tries normalised values and reads back what the plug-in displays. Nearly all calls go
 * through the effect's dispatcher.
 */
#include "peers/Vst2Plugin.h"

#include <pluginterfaces/fst/fst.h>

#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>

namespace bench
{
namespace
{
// The plug-in is not told this size when it writes a text, so the buffers must have room to spare.
constexpr int textCapacity = 256;
// Shared by all instances, because the callback uses none of its arguments but the opcode; the
// latest constructor call sets it.
double hostSampleRate = 48000;

VstIntPtr answerPlugin (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion: return 2400;
        case audioMasterGetSampleRate: return (VstIntPtr) hostSampleRate;
        default: return 0;
    }
}

/** The leading number of a shown value; "-inf" reads as minus infinity. */
bool readNumber (const std::string& text, double& number)
{
    char* end = nullptr;
    number = std::strtod (text.c_str(), &end);
    return end != text.c_str();
}
} // namespace

Vst2Plugin::Vst2Plugin (const std::string& path, double sampleRate, int blockSize)
{
    // RTLD_NOW reports unresolved symbols here instead of during processing, and RTLD_LOCAL keeps
    // the plug-in's symbols from serving later libraries.
    library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
        throw std::runtime_error ("Cannot load " + path + ": " + dlerror());

    using Entry = AEffect* (*) (audioMasterCallback);
    auto entry = reinterpret_cast<Entry> (dlsym (library, "VSTPluginMain"));

    // Older plug-ins export their entry point under this name.
    if (entry == nullptr)
        entry = reinterpret_cast<Entry> (dlsym (library, "main"));

    // Must precede the entry call, since a plug-in may ask for the rate while it is being created.
    hostSampleRate = sampleRate;
    effect = entry != nullptr ? entry (reinterpret_cast<audioMasterCallback> (answerPlugin)) : nullptr;

    if (effect == nullptr || effect->magic != 0x56737450 || effect->processReplacing == nullptr)
        throw std::runtime_error (path + " is no VST2 plug-in that replaces its output");

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0);
    // Rate and block size come before the plug-in is switched on, when it may size its buffers
    // from them.
    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0);
    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0);
    effect->dispatcher (effect, effStartProcess, 0, 0, nullptr, 0);
}

Vst2Plugin::~Vst2Plugin()
{
    if (effect != nullptr)
    {
        effect->dispatcher (effect, effStopProcess, 0, 0, nullptr, 0);
        effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0);
        // Closing comes last, as the effect must not be used afterwards.
        effect->dispatcher (effect, effClose, 0, 0, nullptr, 0);
    }

    // The library stays loaded: a plug-in may leave threads or handlers behind in it.
}

int Vst2Plugin::findParameter (const std::string& name) const
{
    // The match is exact, and the lowest index wins if names repeat.
    for (int index = 0; index < effect->numParams; ++index)
    {
        char text[textCapacity] {};
        effect->dispatcher (effect, effGetParamName, index, 0, text, 0);

        if (name == text)
            return index;
    }

    throw std::runtime_error ("The plug-in has no parameter " + name);
}

std::string Vst2Plugin::getText (int index) const
{
    char text[textCapacity] {};
    effect->dispatcher (effect, effGetParamDisplay, index, 0, text, 0);
    return text;
}

std::string Vst2Plugin::getText (const std::string& name) const
{
    return getText (findParameter (name));
}

void Vst2Plugin::set (const std::string& name, const std::string& text)
{
    const int index = findParameter (name);
    double target = 0;

    // Text with a leading number is always treated as a number, so a choice such as "2x" never
    // reaches the search below.
    if (readNumber (text, target))
    {
        // Shown numbers rise with the normalised value: halve the interval until the shown value is the one asked for.
        double low = 0, high = 1, shown = 0;

        for (int step = 0; step < 40; ++step)
        {
            const double middle = (low + high) / 2;
            effect->setParameter (effect, index, (float) middle);
            readNumber (getText (index), shown);
            (shown < target ? low : high) = middle;
        }

        // The last value tried may lie below the target, so return to high. With a display of 0 to
        // 10 and target 5, 0.5 becomes high at once and stays there while low closes in.
        effect->setParameter (effect, index, (float) high);

        // The tolerance is 1 % of the target but at least 0.01: 200 accepts 198 to 202.
        if (! readNumber (getText (index), shown)
            || std::abs (shown - target) > 0.01 * std::max (1.0, std::abs (target)))
            throw std::runtime_error (name + " cannot be set to " + text + ": it shows " + getText (index));

        return;
    }

    constexpr int steps = 1024;

    // Scans both ends inclusive and stops at the first display that begins with the text, so a
    // short prefix picks the lowest matching choice.
    for (int step = 0; step <= steps; ++step)
    {
        effect->setParameter (effect, index, (float) step / steps);

        if (getText (index).starts_with (text))
            return;
    }

    throw std::runtime_error (name + " has no choice " + text);
}

std::vector<char> Vst2Plugin::getState() const
{
    void* data = nullptr;
    const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0);
    const auto* bytes = static_cast<const char*> (data);
    // The chunk's memory belongs to the plug-in, so its bytes are copied; no data gives an empty
    // vector.
    return { bytes, bytes + (size > 0 && data != nullptr ? size : 0) };
}

void Vst2Plugin::setState (const std::vector<char>& state)
{
    auto copy = state;
    effect->dispatcher (effect, effSetChunk, 0, (VstIntPtr) copy.size(), copy.data(), 0);
}

void Vst2Plugin::process (const float* const* inputs, float* const* outputs, int length)
{
    // Length must not exceed the block size given to the constructor, and the arrays need a
    // pointer for each channel of the effect.
    effect->processReplacing (effect, const_cast<float**> (inputs), const_cast<float**> (outputs), length);
}
} // namespace bench
