#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

enum class PluginFormat
{
    vst3,
    vst2
};

/** The formats that this build makes: the VST2 only where the system's JUCE builds it. */
#if KORVEX_BUILDS_VST2
inline constexpr std::array builtFormats { PluginFormat::vst3, PluginFormat::vst2 };
#else
inline constexpr std::array builtFormats { PluginFormat::vst3 };
#endif

/** One instance of the plug-in, loaded from the built file of either format, with what a host can do to it. */
class PluginUnderTest
{
public:
    using Stereo = std::array<std::vector<float>, 2>;

    static std::unique_ptr<PluginUnderTest> load (PluginFormat format);
    virtual ~PluginUnderTest() = default;

    virtual void prepare (double sampleRate, int blockSize) = 0;

    /** What hosts do as they stop and start again, and on a change of settings: VST2's effMainsChanged 0 and 1,
        VST3's setProcessing and setActive off, the set-up, and both on. */
    virtual void suspendAndResume() = 0;
    virtual void processBlock (float** channels, int numSamples) = 0;
    virtual int getLatency() = 0;

    virtual int getNumParameters() = 0;
    virtual std::string getParameterName (int index) = 0;
    virtual std::string getParameterText (int index) = 0;
    virtual float getParameter (int index) = 0;
    virtual void setParameter (int index, float value) = 0;

    /** As a host sets a parameter by a text that its user typed. */
    virtual void setParameterText (int index, const std::string& text) = 0;

    /** As a host bypasses a plug-in: VST3 by the parameter that it marks as the bypass, VST2 by its opcode. */
    virtual void setBypassed (bool bypassed) = 0;

    virtual std::string getState() = 0;
    virtual void setState (const std::string& state) = 0;

    /** Shows the editor in a window. It must be closed before the instance goes. */
    virtual void openEditor() = 0;
    virtual void closeEditor() = 0;

    /** What a host does regularly for an open editor, besides running its own message loop. */
    virtual void idle() {}

    /** Throws if there is no parameter of that name. */
    int findParameter (const std::string& name);

    /** Plays audio in blocks whose lengths go round the list. */
    Stereo process (Stereo audio, const std::vector<int>& blockLengths = { 512 });
};
