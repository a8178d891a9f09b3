#pragma once

#include <memory>
#include <string>
#include <vector>

struct _fstEffect;

namespace bench
{
/** A VST2 plug-in loaded from its shared library and hosted just enough to process audio: prepared for one rate and
    block length, parameters set by the texts that the plug-in itself shows. Throws if it cannot be loaded.
*/
class Vst2Plugin
{
public:
    Vst2Plugin (const std::string& path, double sampleRate, int blockSize);
    ~Vst2Plugin();

    /** Sets a parameter, found by its name, to the value that the plug-in shows as this text (a number compares as a
        number, anything else as the start of the text). Throws if no value shows so. */
    void set (const std::string& name, const std::string& text);
    std::string getText (const std::string& name) const;

    /** The plug-in's stored state, and a state to restore. */
    std::vector<char> getState() const;
    void setState (const std::vector<char>& state);

    void process (const float* const* inputs, float* const* outputs, int length);

    int findParameter (const std::string& name) const;
    std::string getText (int index) const;

private:
    void* library = nullptr;
    _fstEffect* effect = nullptr;
};
} // namespace bench
