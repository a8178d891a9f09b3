/*
 * Drives one VST2 instance through the C structure that its entry point returns. Loading, opening,
 * settings, state and the editor go through the dispatcher, while audio and parameter values use
 * the structure's own functions. In the other direction the plug-in calls a static function, which
 * finds this object through a field of the structure and counts the call by its opcode. The
 * object's address is kept there, so it must stay where it was built.
 */
#pragma once

#include "platform/SharedLibrary.h"
#include "plugin/PluginUnderTest.h"

#include <juce_gui_basics/juce_gui_basics.h>
#if __has_include(<pluginterfaces/fst/aeffectx.h>)
#include <pluginterfaces/fst/aeffectx.h>
#else // the copy of the free headers that the Windows build makes
#include <pluginterfaces/vst2.x/aeffectx.h>
#endif

#include <map>
#include <mutex>

/** Opcodes under the numbers that hosts use, where the free headers that this host is built with hold placeholders. */
namespace HostsOpcodes
{
constexpr int setBypass = 44;
constexpr int ioChanged = 13;
} // namespace HostsOpcodes

/** The least of a VST2 host: one instance, driven through the format's C interface, which notes the plug-in's calls. */
class Vst2Plugin final : public PluginUnderTest
{
public:
    explicit Vst2Plugin (const platform::Path& file) : library (file)
    {
        AEffect* (*entry) (audioMasterCallback) = nullptr;

        // The short circuit keeps a missing entry point from being called. If this throws, the
        // destructor does not run, so no close is sent to an effect that was never made.
        if (! library.bind (entry, "VSTPluginMain") || (effect = entry (answerPlugin)) == nullptr)
            throw std::runtime_error ("Cannot load " + file.string());

        // Set before the plug-in is opened, so that calls to the host during the opening are
        // counted too.
        effect->resvd2 = reinterpret_cast<t_fstPtrInt> (this); // The field that the format leaves to its host.
        dispatch (effOpen);
    }

    ~Vst2Plugin() override { dispatch (effClose); }

    const AEffect* operator->() const { return effect; }

    void prepare (double sampleRate, int blockSize) override
    {
        // The value 0 switches the plug-in off, so that the rate and the block size change while
        // it is stopped; the 1 at the end starts it again. The rate travels in the float argument,
        // the block size in the integer one.
        dispatch (effMainsChanged);
        dispatch (effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
        dispatch (effSetBlockSize, 0, blockSize);
        dispatch (effMainsChanged, 0, 1);
    }

    void suspendAndResume() override
    {
        dispatch (effMainsChanged);
        dispatch (effMainsChanged, 0, 1);
    }

    void processBlock (float** channels, int numSamples) override
    {
        // The same arrays serve as input and output, so the plug-in works in place.
        effect->processReplacing (effect, channels, channels, numSamples);
    }
    int getLatency() override { return effect->initialDelay; }

    int getNumParameters() override { return effect->numParams; }
    std::string getParameterName (int index) override { return getText (effGetParamName, index); }
    std::string getParameterText (int index) override { return getText (effGetParamDisplay, index); }
    float getParameter (int index) override { return effect->getParameter (effect, index); }
    void setParameter (int index, float value) override { effect->setParameter (effect, index, value); }
    void setParameterText (int index, const std::string& text) override
    {
        // The dispatcher takes a pointer to mutable data, hence the copy. It lives until the call
        // returns.
        dispatch (effString2Parameter, index, 0, std::string (text).data());
    }

    std::string getText (int opcode, int index = 0)
    {
        // The buffer starts as zeros and the result ends at the first null, so an opcode that
        // writes nothing gives an empty string.
        std::array<char, 256> text {};
        dispatch (opcode, index, 0, text.data());
        return text.data();
    }

    std::string getState() override
    {
        char* bytes = nullptr;
        const auto size = dispatch (effGetChunk, 0, 0, &bytes);
        // The plug-in hands out a pointer to its own memory, so the bytes are copied at once. The
        // size is given explicitly, which keeps null characters within the state.
        return { bytes, (size_t) size };
    }

    void setState (const std::string& state) override
    {
        dispatch (effSetChunk, 0, std::ssize (state), std::string (state).data());
    }

    void openEditor() override
    {
        ERect* bounds = nullptr;
        // The size is asked for before the editor opens. Right and bottom are used as width and
        // height, which takes the rectangle to start at 0, 0.
        dispatch (effEditGetRect, 0, 0, &bounds);

        window.setBounds (0, 0, bounds->right, bounds->bottom);
        // The native window must exist before its handle can be passed to the plug-in as the
        // parent.
        window.addToDesktop (0);
        window.setVisible (true);
        dispatch (effEditOpen, 0, 0, window.getWindowHandle());
    }

    void closeEditor() override
    {
        // The editor closes while its parent window still exists.
        dispatch (effEditClose);
        window.removeFromDesktop();
    }

    void idle() override { dispatch (effEditIdle); }
    void setBypassed (bool bypassed) override { dispatch (HostsOpcodes::setBypass, 0, bypassed); }

    t_fstPtrInt dispatch (int opcode, int index = 0, t_fstPtrInt value = 0, void* data = nullptr, float number = 0)
    {
        return effect->dispatcher (effect, opcode, index, value, data, number);
    }

    /** How often the plug-in has called its host with this opcode since it was opened. */
    int countHostCalls (int opcode) const
    {
        const std::scoped_lock lock (callsMutex);
        // Looks the opcode up without inserting it; one that was never called counts as 0.
        const auto found = hostCalls.find (opcode);
        return found != hostCalls.end() ? found->second : 0;
    }

private:
    static t_fstPtrInt answerPlugin (AEffect* caller, int opcode, int, t_fstPtrInt, void*, float)
    {
        // During the entry point the caller may be null or its field not yet set; such calls are
        // answered but not counted.
        if (auto* host = caller != nullptr ? reinterpret_cast<Vst2Plugin*> (caller->resvd2) : nullptr)
        {
            const std::scoped_lock lock (host->callsMutex);
            ++host->hostCalls[opcode];
        }

        constexpr int hostVersion = 2400;
        return opcode == audioMasterVersion ? hostVersion : 0;
    }

    // Declared first and so destroyed last: the plug-in's code must stay loaded while the
    // destructor sends the close.
    platform::SharedLibrary library;
    AEffect* effect = nullptr;
    juce::Component window;

    // Guards the counts, as a plug-in may call its host from one thread while a test reads them on
    // another.
    mutable std::mutex callsMutex;
    std::map<int, int> hostCalls;
};
